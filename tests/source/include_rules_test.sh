#!/usr/bin/env bash
# The layers' fences that the compiler cannot hold on its own:
# - SDL's headers and a picture's SDL surface belong to the platform layer
#   (src/platform and its tests) and to the two bare SDL programs the
#   whole-process benchmark compares the game with (bench/real);
# - no include climbs out of its folder with "..": each layer names what it
#   uses by its layer's path;
# - the level layer (src/level) uses of the other layers only the room
#   reader's text step and the grid's size;
# - the editor's model (src/editor but its view) uses the level rules and the
#   room reader's text step only.
#   include_rules_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
failures=0
report() { echo "FAIL: $1"; sed 's/^/    /' <<<"$2"; failures=$((failures + 1)); }

sources=$(find src tests bench tools fuzz -name '*.cpp' -o -name '*.hpp' -o -name '*.h' | sort)
outside_platform=$(grep -vE '^(src/platform|tests/platform|bench/real)/' <<<"$sources")

found=$(grep -nE '#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL' $outside_platform)
[ -n "$found" ] && report "SDL headers outside the platform layer" "$found"
found=$(grep -nE '\bsurface_of[[:space:]]*\(' $outside_platform)
[ -n "$found" ] && report "a picture's SDL surface used outside the platform layer" "$found"
found=$(grep -nE '#[[:space:]]*include[[:space:]]*[<"][^>"]*\.\.' $sources)
[ -n "$found" ] && report "includes that climb out of their folder with .." "$found"
# The level rules build on the room reader's text step alone: the rest of base/
# would bring SDL along, and the level tool runs without it.
found=$(grep -nE '#[[:space:]]*include[[:space:]]*"' src/level/* | grep -vE '"(level/[a-z_]+|base/room_text|util/grid)\.hpp"')
[ -n "$found" ] && report "the level layer includes more than the room reader's text step" "$found"

# The editor's model (the dungeon, the edits, the palette) is plain C++ over the
# level rules: only its drawing (editor/view) sees the game's sprites and pictures.
found=$(grep -nE '#[[:space:]]*include[[:space:]]*"' src/editor/dungeon.* src/editor/editor.* src/editor/palette.* |
    grep -vE '"(editor/(dungeon|editor|palette)|level/[a-z_]+|base/room_text)\.hpp"')
[ -n "$found" ] && report "the editor's model includes more than the level rules and the room reader's text step" "$found"

[ "$failures" = 0 ] && echo "include rules: $(wc -l <<<"$sources") sources keep to their layers"
exit $((failures > 0))
