#!/bin/sh
# Prints a library's configure-check results from a finished CMake build
# folder as a cache script for `cmake -C`:
#
#   ports/web/libraries/save_checks.sh PREFIX-work/build/sdl2 > ports/web/libraries/sdl2-checks.cmake
#
# Each check compiles and links a small program, and with emcc that takes
# seconds; SDL2 runs about 160 of them. Preloaded, they take none, and the
# library comes out the same.
set -eu
cache=$1/CMakeCache.txt
echo "# SDL2 2.26.5's configure results for Debian's Emscripten $(emcc -dumpversion 2>/dev/null || echo '?'),"
echo "# from ports/web/libraries/save_checks.sh. Remake after a change of either."
grep -E '^(HAVE_[A-Za-z0-9_]+|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$cache" | sort |
  sed -E 's/^([^:]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
