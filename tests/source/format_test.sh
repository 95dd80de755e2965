#!/usr/bin/env bash
# Every C++ source keeps the house layout of .clang-format, so that a change
# shows only what it changes. The configuration of the libraries the ports
# build (ports) keeps their makers' layout.
#   format_test.sh SOURCE_DIR CLANG_FORMAT
# To lay out what this names: clang-format-14 -i FILE...
set -u
cd "$1" || exit 1
mapfile -t sources < <(find src tests bench tools fuzz \
    \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print | sort)
if ! "$2" --dry-run --Werror "${sources[@]}"; then
    echo "FAIL: the sources above differ from the layout in .clang-format ($2 -i FILE... lays them out)"
    exit 1
fi
echo "format: ${#sources[@]} sources keep the layout of .clang-format"
