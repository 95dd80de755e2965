#!/usr/bin/env bash
# The real program answers --help, --version and unknown options before SDL
# starts: no display, no data, no window needed.
#   command_line_test.sh PROGRAM VERSION [MANUAL_PAGE]
set -u
program=$1
version=$2
manual=${3:-}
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

# Options that go together wrongly, or want a file, are refused alike.
for arguments in "--record" "--replay" "--fast" "--timer --fast" "--record a.rep --replay b.rep"; do
    # shellcheck disable=SC2086
    out=$(run $arguments); status=$?
    [ "$status" = 2 ] || fail "'$arguments' exits $status, not 2"
    [ "$(wc -l <<<"$out")" = 1 ] || fail "'$arguments' prints more than one line: $out"
    grep -qF -- "--help" <<<"$out" || fail "'$arguments' gives no hint: $out"
done

# A replay that cannot be read is refused in one line before any window opens.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'telmarch replay 1\ngame 0\n' >"$scratch/cut.rep"
for file in "$scratch/missing.rep" "$scratch/cut.rep" "$scratch"; do
    out=$(run --replay "$file" --fast); status=$?
    [ "$status" = 1 ] || fail "--replay $file exits $status, not 1"
    [ "$(wc -l <<<"$out")" = 1 ] || fail "--replay $file prints more than one line: $out"
    grep -qF "cannot replay $file" <<<"$out" || fail "--replay $file does not name it: $out"
done
# A whole recording of another format, or of other floors or pictures, is not played either.
golden=$(dirname "$0")/../data/replays/lessons.rep
sed '1s/.*/telmarch replay 2/' "$golden" >"$scratch/format.rep"
sed '3s/.*/data 0123456789abcdef/' "$golden" >"$scratch/data.rep"
for case in "format.rep:format 2; this game plays format 1" "data.rep:recorded with other floors or pictures"; do
    out=$(run --replay "$scratch/${case%%:*}" --fast); status=$?
    [ "$status" = 1 ] && [ "$(wc -l <<<"$out")" = 1 ] || fail "${case%%:*}: status $status, '$out'"
    grep -qF "${case#*:}" <<<"$out" || fail "${case%%:*} is not refused for what it is: $out"
done
out=$(run --record "$scratch/no/such/folder/run.rep"); status=$?
[ "$status" = 1 ] && [ "$(wc -l <<<"$out")" = 1 ] || fail "a recording into no folder: status $status, '$out'"

# The help and the manual page name the same options.
if [ -n "$manual" ]; then
    help_options=$(run --help | grep -oE '^  (-h, )?--[a-z]+' | grep -oE -- '--[a-z]+' | sort -u)
    manual_options=$(grep -oE '^\.B[IR]? \\-\\-[a-z]+' "$manual" | grep -oE '[a-z]+$' | sed 's/^/--/' | sort -u)
    [ "$help_options" = "$manual_options" ] ||
        fail "--help lists $(echo $help_options), the manual page $(echo $manual_options)"
fi

# An answer that cannot be written (a full disk) is not a success.
for option in --help --version; do
    run "$option" >/dev/full 2>/dev/null; status=$?
    [ "$status" != 0 ] || fail "$option into a full disk exits 0"
done

[ "$failures" = 0 ] && echo "command line: all checks passed"
exit $((failures > 0))
