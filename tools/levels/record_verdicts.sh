#!/bin/sh
# Records what the Python level tools say about every shipped floor and every
# fixture floor, so the level library can be held to the same verdicts:
#     tools/levels/record_verdicts.sh [OUT]     (default tests/data/levels)
# One folder per case (shipped: res/lvl; else the fixture's name), one file per
# tool: its whole output, then "exit N" with its exit status.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/tests/data/levels}
python=/usr/bin/python3

record() {  # case folder, file name, tool, arguments...
    dir=$1 name=$2 tool=$3
    shift 3
    mkdir -p "$out/$dir"
    (cd "$root" && "$python" "$here/$tool" "$@") > "$out/$dir/$name.txt" 2>&1
    echo "exit $?" >> "$out/$dir/$name.txt"
}

record_case() {  # case folder, floors folder (relative to the project)
    record "$1" check check_levels.py "$2"
    record "$1" solve solver.py "$2"
    record "$1" moves solver.py --moves "$2"
    record "$1" softlock softlock.py "$2"
    record "$1" fairness fairness.py --enforce all "$2"
}

rm -rf "$out"
record_case shipped res/lvl
for fixture in "$here"/fixtures/*/; do
    name=$(basename "$fixture")
    record_case "$name" "tools/levels/fixtures/$name"
done
