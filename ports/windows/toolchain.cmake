# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# variant, whose C++ runtime has std::thread and std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_TRIPLE}-windres)
set(PKG_CONFIG_EXECUTABLE ${TOOLCHAIN_TRIPLE}-pkg-config CACHE FILEPATH "")

# Headers, libraries and CMake packages come from the MinGW sysroot and from
# the prefix the port libraries were installed to (CMAKE_PREFIX_PATH), never
# from the build machine; programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# windres preprocesses with the unsuffixed ${TOOLCHAIN_TRIPLE}-gcc, which is
# only there while an alternatives link points at one of the thread variants.
set(CMAKE_RC_FLAGS_INIT "--preprocessor=${CMAKE_C_COMPILER} --preprocessor-arg=-E --preprocessor-arg=-xc-header --preprocessor-arg=-DRC_INVOKED")
