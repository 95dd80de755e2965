#!/usr/bin/env bash
# On a machine without sound the game plays silently, and the terminal gets
# the game's own one line about it and nothing from the sound libraries.
# ALSA is given an empty configuration, so it finds no device on any machine.
#   no_sound_test.sh PROGRAM
set -u
program=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/telmarch_nosound.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/empty.conf"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$scratch/empty.conf" \
    ASAN_OPTIONS=detect_leaks=0 "$program" >"$scratch/out" 2>&1 &
pid=$!
# Past the audio device: the game has said it plays without sound.
for _ in $(seq 100); do
    grep -q "No audio device" "$scratch/out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
sleep 0.5
kill -TERM "$pid" 2>/dev/null
wait "$pid"; status=$?
failures=0
[ "$status" = 0 ] || { echo "FAIL: ended with status $status"; failures=1; }
lines=$(grep -c . "$scratch/out")
if [ "$lines" != 1 ] || ! grep -q "^No audio device, playing without music: " "$scratch/out"; then
    echo "FAIL: expected the game's one line about the missing sound device, got $lines:"
    cat "$scratch/out"
    failures=1
fi
[ "$failures" = 0 ] && echo "no sound: one line, $(cat "$scratch/out")"
exit "$failures"
