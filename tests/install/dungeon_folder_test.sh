#!/usr/bin/env bash
# A dungeon played from a folder (telmarch --dungeon DIR), made here: two
# rooms, a boss key and the exit stair behind the boss door.
#   dungeon_folder_test.sh TELMARCH TELMARCH_LEVELS TELMARCH_PLAYTHROUGH
# - the level tool passes it and solves it, and the play-through plays the
#   route through it in the game to the exit stair;
# - the real game refuses a missing or empty folder in one line, exit 1;
# - it starts a dungeon the rules reject and names the first problem;
# - a dungeon with a background and a track of its own (img/room/, sound/)
#   starts with them, without a word.
set -u
game=$1 levels=$2 playthrough=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

room() { mkdir -p "$(dirname "$scratch/$1")"; printf '%b' "$2" >"$scratch/$1"; }
room good/00/room00.lvl 'BACKGROUND default\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\nITEM BOSSKEY 5 5\n'
room good/00/room01.lvl 'BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 exit\n'
# the only boss key lies behind the door it opens
room bad/00/room00.lvl 'BACKGROUND default\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\n'
room bad/00/room01.lvl 'BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 exit\nITEM BOSSKEY 5 5\n'
mkdir -p "$scratch/empty" "$scratch/no_rooms/00"
# its own background and music, copies of the installed ones under new names
res=$(dirname "$game")/res
room own/00/room00.lvl 'BACKGROUND cave\nMUSIC drips\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\nITEM BOSSKEY 5 5\n'
room own/00/room01.lvl 'BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 exit\n'
mkdir -p "$scratch/own/img/room" "$scratch/own/sound"
cp "$res/img/room/room_default.png" "$scratch/own/img/room/room_cave.png"
cp "$res/sound/levelsoundtrack.ogg" "$scratch/own/sound/drips.ogg"

"$levels" check "$scratch/good" >/dev/null || fail "telmarch-levels check rejects the two-room dungeon"
"$levels" solve "$scratch/good" >"$scratch/routes.txt" || fail "telmarch-levels solve finds no route"
out=$(cd "$(dirname "$playthrough")" && "$playthrough" "$scratch/routes.txt" --dungeon "$scratch/good" 2>&1)
grep -q '^Dungeon finished: 1 floors, 2 room entries' <<<"$out" || fail "the play-through does not finish it: $out"

out=$("$levels" check "$scratch/bad"); status=$?
[ "$status" = 1 ] || fail "telmarch-levels check passes the dungeon whose key lies behind its door"
grep -q '^ERROR: floor 00: BOSSKEY at (5, 5) in room01 cannot be reached' <<<"$out" || fail "no line names room01: $out"

# The game without a display: SDL's dummy drivers, stopped after a few seconds.
run() { SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 4 "$game" "$@" 2>&1; }
for folder in missing empty no_rooms; do
    out=$(run --dungeon "$scratch/$folder"); status=$?
    [ "$status" = 1 ] || fail "--dungeon $folder exits $status, not 1"
    [ "$(wc -l <<<"$out")" = 1 ] || fail "--dungeon $folder prints more than one line: $out"
done
out=$(run --dungeon "$scratch/bad"); status=$?
[ "$status" = 124 ] || fail "--dungeon with a rule problem does not start the game (exit $status): $out"
[ "$(head -1 <<<"$out")" = "Dungeon $scratch/bad: floor 00: room room01 cannot be reached" ] ||
    fail "--dungeon with a rule problem does not name it first: $out"
out=$(run --dungeon "$scratch/good"); status=$?
[ "$status" = 124 ] || fail "--dungeon with a sound dungeon does not start the game (exit $status): $out"
grep -q '^Dungeon ' <<<"$out" && fail "--dungeon with a sound dungeon names a problem: $out"
out=$(run --dungeon "$scratch/own"); status=$?
[ "$status" = 124 ] || fail "--dungeon with its own background and track does not start (exit $status): $out"
[ -z "$out" ] || fail "--dungeon with its own background and track says: $out"
out=$(run --dungeon "$scratch/good" --record "$scratch/run.rep"); status=$?
[ "$status" = 2 ] || fail "--dungeon with --record exits $status, not 2"

[ "$failures" = 0 ] && echo "a dungeon from a folder: checked, solved, played; broken folders refused"
exit $((failures > 0))
