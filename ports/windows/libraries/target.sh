# Sourced by build_deps.sh: 64-bit Windows through Debian's MinGW-w64.
TARGET_TOOLS=(x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres)

target_cmake() {
  cmake -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" "$@"
}


# The game's tests make their PNG fixtures with SDL_image, and run on Windows
# too (make windows-playthrough); the game itself only reads PNGs.
TARGET_ARGS_sdl2_image=(-DSDL2IMAGE_PNG_SAVE=ON)
