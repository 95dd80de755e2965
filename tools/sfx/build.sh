#!/bin/sh
# Render every effect of tools/sfx/effects.txt and encode it to
# res/sound/sfx/<name>.ogg (mono, 22050 Hz), then check the encodes.
# Usage: tools/sfx/build.sh              (from anywhere)
#        KEEP_WAV=dir tools/sfx/build.sh keeps the rendered WAVs in dir
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
PY=/usr/bin/python3
OUT="$ROOT/res/sound/sfx"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
rm -f "$OUT"/*.ogg
"$PY" "$HERE/sfx.py" "$HERE/effects.txt" "$TMP"
serial=4201
for wav in $(ls "$TMP"/*.wav | sort); do
    name=$(basename "$wav" .wav)
    # fixed serial number: the encode is byte-for-byte reproducible
    oggenc -Q -q 2 -s "$serial" -t "$name" -a "Telmarch2 - Vesperhold" \
        -c "LICENSE=CC0-1.0" -o "$OUT/$name.ogg" "$wav"
    serial=$((serial + 1))
done
"$PY" "$HERE/check_effects.py" "$TMP" "$OUT"
if [ -n "${KEEP_WAV:-}" ]; then mkdir -p "$KEEP_WAV"; cp "$TMP"/*.wav "$KEEP_WAV/"; fi
