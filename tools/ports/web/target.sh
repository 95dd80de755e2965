# Sourced by build_deps.sh: the browser, through Debian's Emscripten.
TARGET_TOOLS=(emcc em++ node)
# emcc's optimiser runs acorn in node; Debian keeps acorn where node does not look.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

target_cmake() {
  cmake -DCMAKE_TOOLCHAIN_FILE="$TARGET_DIR/toolchain.cmake" "$@"
}
