#!/bin/sh
# Runs the fuzz targets side by side over their corpus and then fresh input.
#   fuzz/run.sh BUILD_DIR SECONDS [RUNS]
# SECONDS bounds each target's run; RUNS (optional) bounds its executions
# instead. Any crash, leak, timeout or sanitizer report fails the run and
# leaves the reproducer in BUILD_DIR/findings/.
set -u
build=$1
seconds=$2
runs=${3:--1}
root=$(cd "$(dirname "$0")/.." && pwd)

# Seeds: every shipped room file, every shipped floor as one input (room
# files joined by the floor target's separator) and as a shared floor's pack.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds/room_text" "$seeds/floor" "$seeds/floor_pack" "$build/findings"
for floor in "$root"/res/lvl/*/; do
    name=$(basename "$floor")
    for room in "$floor"*; do
        cp "$room" "$seeds/room_text/$name-$(basename "$room")"
        cp "$room" "$seeds/floor/$name-$(basename "$room")"
    done
    first=1
    for room in "$floor"*; do
        [ $first = 1 ] || printf '\n===\n'
        cat "$room"
        first=0
    done >"$seeds/floor/$name-whole-floor"
    {
        printf 'TELMARCH FLOOR 1\nFLOOR %s\n' "$name"
        for room in "$floor"*; do
            printf 'ROOM %s %s\n' "$(basename "$room")" "$(wc -c <"$room")"
            cat "$room"
        done
        printf 'END\n'
    } >"$seeds/floor_pack/$name-pack"
done

status=0
pids=""
for target in room_text floor floor_pack; do
    corpus=$build/corpus/$target
    mkdir -p "$corpus"
    # The kept corpus of earlier long runs (fuzz/corpus/), replayed first,
    # then its finds grow the build's own corpus.
    kept=$root/fuzz/corpus/$target
    [ -d "$kept" ] || kept=
    log=$build/fuzz-$target.log
    nice -n "${FUZZ_NICE:-0}" "$build/telmarch_fuzz_$target" "$corpus" "$seeds/$target" $kept \
        -max_total_time="$seconds" -runs="$runs" -timeout=30 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" >"$log" 2>&1 &
    pids="$pids $!"
done
for pid in $pids; do wait "$pid" || status=1; done
for target in room_text floor floor_pack; do
    log=$build/fuzz-$target.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "fuzz $target: ${execs:-?} executions, ${cov:-cov: ?} edges, corpus $(ls "$build/corpus/$target" | wc -l) inputs"
done
if [ $status != 0 ]; then
    echo "A fuzz target found a fault; reproducers:" $(ls "$build/findings")
    for target in room_text floor floor_pack; do tail -40 "$build/fuzz-$target.log"; done
fi
exit $status
