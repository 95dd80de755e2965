#!/bin/sh
# Render every score in tools/music/scores/ and encode it to res/sound/<name>.ogg
# Usage: tools/music/build.sh            (from anywhere)
#        KEEP_WAV=dir tools/music/build.sh   keeps the rendered WAVs in dir
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
PY=/usr/bin/python3
OUT="$ROOT/res/sound"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
serial=4101
for score in "$HERE"/scores/*.txt; do
    name=$(basename "$score" .txt)
    wav="$TMP/$name.wav"
    "$PY" "$HERE/synth.py" "$score" "$wav"
    title=$(sed -n 's/^title[[:space:]]\{1,\}//p' "$score" | head -n 1)
    # fixed serial number: the encode is byte-for-byte reproducible
    oggenc -Q -q 3 -s "$serial" -t "$title" -a "Telmarch2 - Vesperhold" \
        -c "LICENSE=CC0-1.0" -o "$OUT/$name.ogg" "$wav"
    "$PY" "$HERE/check.py" "$wav" "$OUT/$name.ogg"
    if [ -n "${KEEP_WAV:-}" ]; then mkdir -p "$KEEP_WAV"; cp "$wav" "$KEEP_WAV/"; fi
    serial=$((serial + 1))
done
