#!/bin/sh
# Records what the level tool says about every shipped floor and every
# fixture floor, as the verdicts ctest holds it to (levels.cpp.*):
#     tools/levels/record_verdicts.sh [TOOL [OUT]]
# TOOL: telmarch-levels (default build/telmarch-levels); OUT: default
# tests/data/levels. One folder per case (shipped: res/lvl; else the
# fixture's name), one file per command: its whole output, then "exit N"
# with its exit status. The first verdicts came from the Python level tools
# the library took over from; read the difference before committing new ones.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tool=$(cd "$(dirname "${1:-$root/build/telmarch-levels}")" && pwd)/$(basename "${1:-telmarch-levels}")
out=${2:-$root/tests/data/levels}

record() {  # case folder, file name, arguments...
    dir=$1 name=$2
    shift 2
    mkdir -p "$out/$dir"
    (cd "$root" && "$tool" "$@") > "$out/$dir/$name.txt" 2>&1
    echo "exit $?" >> "$out/$dir/$name.txt"
}

record_case() {  # case folder, floors folder (relative to the project)
    record "$1" check check "$2"
    record "$1" solve solve --describe "$2"
    record "$1" moves solve "$2"
    record "$1" softlock softlock "$2"
    record "$1" fairness fairness --enforce all "$2"
}

[ -x "$tool" ] || { echo "no level tool at $tool (cmake --build build --target telmarch_levels)"; exit 1; }
rm -rf "$out"
record_case shipped res/lvl
for fixture in "$here"/fixtures/*/; do
    name=$(basename "$fixture")
    record_case "$name" "tools/levels/fixtures/$name"
done
