# Emscripten's own toolchain, with the prefix of the libraries built for it
# searched first: Emscripten's sysroot carries a CMake package of its
# downloadable SDL2, which must not stand in for ours.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(PREPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
