#!/usr/bin/env bash
# Installs the built game into a temporary DESTDIR as a package would
# (prefix /usr), checks the layout and starts the installed program from /
# with the offscreen driver; then moves the install and starts it again, and
# starts a lone copy of the program that has no data anywhere.
#   install_test.sh BUILD_DIR
set -u
build=$1
stage=$(mktemp -d "${TMPDIR:-/tmp}/telmarch_install.XXXXXX")
trap 'rm -rf "$stage"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1 ||
    { cat "$stage/install.log"; echo "FAIL: cmake --install"; exit 1; }
root="$stage/root"
data="$root/usr/share/games/telmarch/res"

[ -x "$root/usr/games/telmarch" ] || fail "no executable usr/games/telmarch"
for file in img/icon.png img/menu/overlay.png lvl/00/room10.lvl sound/levelsoundtrack.ogg font/Game_font.ttf; do
    [ -f "$data/$file" ] || fail "no data file $file"
done
[ -e "$data/README.md" ] && fail "the resource README is installed"
font="$data/font/Game_font.ttf"
if [ -L "$font" ]; then
    [ -f "$(readlink "$font")" ] || fail "the font link points nowhere: $(readlink "$font")"
fi
for file in "${@:2}"; do
    [ -f "$root/usr/$file" ] || fail "not installed: usr/$file"
done

# Starts PROGRAM from /, waits until it plays its music from the data it
# found (a track of DATA open: it is past loading and in its frame loop), then
# ends it as a desktop would: SDL turns SIGTERM into a quit request, so a clean
# end is exit 0. Leaks at exit are not this test's question (in a sanitizer
# build the libraries SDL loads at run time leave some behind).
play() {
    local program=$1 data=$2 log=$3 pid status waited=0
    (cd / && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 exec "$program") >"$log" 2>&1 &
    pid=$!
    until ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "$data/sound/"; do
        if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 120 ]; then
            kill -KILL "$pid" 2>/dev/null
            wait "$pid"; status=$?
            fail "$program never played from $data (status $status):"; cat "$log"
            return
        fi
        sleep 0.5; waited=$((waited + 1))
    done
    sleep 1
    kill -TERM "$pid"
    wait "$pid"; status=$?
    [ "$status" = 0 ] || { fail "$program ended with status $status after the quit:"; cat "$log"; }
    grep -q . "$log" && { fail "$program printed:"; cat "$log"; }
}

play "$root/usr/games/telmarch" "$data" "$stage/run.log"

# An install can be moved as a whole: the data is found relative to the program.
mkdir -p "$stage/moved/opt"
mv "$root/usr" "$stage/moved/opt/telmarch"
play "$stage/moved/opt/telmarch/games/telmarch" "$stage/moved/opt/telmarch/share/games/telmarch/res" "$stage/moved.log"

# A lone program: one line naming both places it looked, exit 1.
mkdir -p "$stage/alone/bin"
cp "$stage/moved/opt/telmarch/games/telmarch" "$stage/alone/bin/"
out=$(cd / && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 20 "$stage/alone/bin/telmarch" 2>&1); status=$?
[ "$status" = 1 ] || fail "without data the program exits $status, not 1"
[ "$(wc -l <<<"$out")" = 1 ] || fail "without data the program prints more than one line: $out"
grep -qF "$stage/alone/bin/res" <<<"$out" || fail "the line does not name res beside the program: $out"
grep -qF "$stage/alone/share/games/telmarch/res" <<<"$out" || fail "the line does not name the install's data: $out"

[ "$failures" = 0 ] && echo "install: all checks passed"
exit $((failures > 0))
