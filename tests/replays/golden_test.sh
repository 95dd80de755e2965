#!/usr/bin/env bash
# Every golden run in DIR plays back in the real program, headless and at
# speed, to the very state it was recorded to end in; where the game's last
# line was kept beside it (NAME.line), the replay ends with that line too.
#   golden_test.sh PROGRAM DIR
# A deliberate change of the rules or the floors: `make replays` records them again.
set -u
program=$1
dir=$2
failures=0
count=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for recording in "$dir"/*.rep; do
    [ -e "$recording" ] || continue
    count=$((count + 1))
    name=$(basename "$recording" .rep)
    started=$(date +%s%N)
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 300 "$program" --replay "$recording" --fast 2>&1)
    status=$?
    ms=$((($(date +%s%N) - started) / 1000000))
    if [ "$status" != 0 ]; then
        fail "$name: status $status: $out"
        continue
    fi
    [ "$(wc -l <<<"$out")" = 1 ] || fail "$name: more than the last line: $out"
    if [ -e "$dir/$name.line" ] && [ "$out" != "$(cat "$dir/$name.line")" ]; then
        fail "$name ends with '$out', recorded with '$(cat "$dir/$name.line")'"
    fi
    echo "$name ($(stat -c %s "$recording") bytes, $ms ms): $out"
done
[ "$count" -gt 0 ] || fail "no recording in $dir"
[ "$failures" = 0 ] && echo "golden runs: all $count replayed"
exit $((failures > 0))
