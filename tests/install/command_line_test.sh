#!/usr/bin/env bash
# The real program answers --help, --version and unknown options before SDL
# starts: no display, no data, no window needed.
#   command_line_test.sh PROGRAM VERSION
set -u
program=$1
version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# No display and no video driver: anything that started SDL would fail or hang.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" "$@"; }

out=$(run --version); status=$?
[ "$status" = 0 ] || fail "--version exits $status"
[ "$out" = "Telmarch2 – Vesperhold $version" ] || fail "--version prints '$out'"

for option in --help -h; do
    out=$(run "$option"); status=$?
    [ "$status" = 0 ] || fail "$option exits $status"
    grep -q '^Usage: telmarch' <<<"$out" || fail "$option shows no usage line"
    grep -q 'Lay a bomb' <<<"$out" || fail "$option shows no controls"
done

for argument in --bogus -x stray "--help=1"; do
    out=$(run "$argument"); status=$?
    [ "$status" = 2 ] || fail "'$argument' exits $status, not 2"
    [ "$(wc -l <<<"$out")" = 1 ] || fail "'$argument' prints more than one line: $out"
    grep -qF -- "'$argument'" <<<"$out" || fail "'$argument' is not named: $out"
    grep -qF -- "--help" <<<"$out" || fail "'$argument' gives no hint: $out"
done

# The refusal stays one short line whatever the option holds.
newline=$'--two\nlines'
long="--$(head -c 131000 /dev/zero | tr '\0' x)"
for argument in "$newline" "$long"; do
    out=$(run "$argument"); status=$?
    [ "$status" = 2 ] || fail "a ${#argument}-character option exits $status, not 2"
    [ "$(wc -l <<<"$out")" = 1 ] || fail "a ${#argument}-character option prints more than one line: $out"
    [ "${#out}" -lt 400 ] || fail "a ${#argument}-character option is answered with ${#out} characters"
done

# An answer that cannot be written (a full disk) is not a success.
for option in --help --version; do
    run "$option" >/dev/full 2>/dev/null; status=$?
    [ "$status" != 0 ] || fail "$option into a full disk exits 0"
done

[ "$failures" = 0 ] && echo "command line: all checks passed"
exit $((failures > 0))
