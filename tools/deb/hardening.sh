#!/usr/bin/env bash
# Runs hardening-check on the game inside a built package: every line must pass.
#   hardening.sh PACKAGE.deb
set -euo pipefail
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$1" "$unpacked"
hardening-check "$unpacked/usr/games/telmarch"
