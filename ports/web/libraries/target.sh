# Sourced by build_deps.sh: the browser, through Debian's Emscripten.
TARGET_TOOLS=(emcc em++ node)
# emcc's optimiser runs acorn in node; Debian keeps acorn where node does not look.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's Emscripten runs on Debian's Python, whatever else is first on PATH.
export EMSDK_PYTHON=/usr/bin/python3

target_cmake() {
  cmake -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" "$@"
}

# SDL2's 160 configure checks, each an emcc compile and link, take minutes;
# their results for this Emscripten are kept here (save_checks.sh made them).
TARGET_ARGS_sdl2=(-C "$TARGET_DIR/sdl2-checks.cmake")

# Only what the page uses goes into the download: no OpenGL (the game draws
# into the window's picture, which SDL puts into a 2D canvas), and FreeType
# with the TrueType driver alone (freetype-module-list.h).
TARGET_ARGS_sdl2+=(-DSDL_OPENGLES=OFF -DSDL_OPENGL=OFF)
TARGET_ARGS_freetype=("-DCMAKE_C_FLAGS=-include $TARGET_DIR/freetype-modules.h -I$TARGET_DIR")
