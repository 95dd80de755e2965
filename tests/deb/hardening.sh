#!/usr/bin/env bash
# Runs hardening-check on the game inside a built package. Every line must
# pass, but for two that no program built on this system can pass, each
# excused only where the reason holds and said so:
# - Fortify Source, when the only unprotected calls are memcpy, memmove,
#   memset and fread. The game is compiled with _FORTIFY_SOURCE=2 (from
#   dpkg-buildflags), but glibc's fortified wrapper calls the plain function
#   wherever the compiler either proves at compile time that the call fits
#   its buffer (the file check's fread into its fixed block, never asked for
#   more than the block) or cannot know the buffer's size (C++ containers
#   copying). hardening-check cannot tell those from an unfortified build.
# - Control flow integrity, when the C library's start-up objects (Scrt1.o)
#   carry no IBT/SHSTK property: the linker then drops it from every
#   program, whatever the compiler marked.
#   hardening.sh PACKAGE.deb
set -euo pipefail
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$1" "$unpacked"
program="$unpacked/usr/games/telmarch"
report=$(hardening-check -v "$program" || true)
echo "$report"
excuses=()
unprotected=$(sed -n 's/^\s*unprotected: //p' <<<"$report" | sort -u | tr '\n' ' ')
if grep -q "Fortify Source functions: no, only unprotected" <<<"$report" &&
    [ -z "$(tr ' ' '\n' <<<"$unprotected" | grep -vxE 'memcpy|memmove|memset|fread|')" ]; then
    echo "excused: Fortify Source (only $unprotected- calls proved to fit, or of unknown size)"
    excuses+=(--nofortify)
fi
crt=$(gcc -print-file-name=Scrt1.o)
if grep -q "Control flow integrity: no" <<<"$report" &&
    ! readelf -n "$crt" | grep -q "x86 feature: IBT, SHSTK"; then
    echo "excused: control flow integrity ($crt has no IBT/SHSTK property)"
    excuses+=(--nocfprotection)
fi
hardening-check --quiet "${excuses[@]}" "$program"
echo "hardening-check: passed"
