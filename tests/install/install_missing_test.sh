#!/usr/bin/env bash
# The make targets install what is missing without a question, through sudo
# too: sudo resets the environment, so DEBIAN_FRONTEND must reach apt-get
# past it. Before installing they say how much will download. Run with
# stand-ins for dpkg-query (everything missing), sudo (which, like the real
# one, passes on no variable) and apt-get (which records what it was given).
#   install_missing_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
cat >"$fake/dpkg-query" <<'END'
#!/bin/sh
exit 1
END
cat >"$fake/sudo" <<'END'
#!/bin/sh
exec env -i PATH="$PATH" FAKE_LOG="$FAKE_LOG" "$@"
END
cat >"$fake/apt-get" <<'END'
#!/bin/sh
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$FAKE_LOG"
case "$*" in *--print-uris*)
    for p in "$@"; do case "$p" in -*|install) ;; *) echo "'http://deb/$p.deb' $p.deb 2500000 SHA256:0" ;; esac; done ;;
esac
END
chmod +x "$fake"/*
export FAKE_LOG="$fake/log"
said=$(PATH="$fake:$PATH" make -s -C "$source_dir" --no-print-directory deps SUDO=sudo 2>&1)
failures=0
install=$(grep -- ' install -y' "$FAKE_LOG" || true)
if [ -z "$install" ] || ! grep -q '^DEBIAN_FRONTEND=noninteractive ' <<<"$install"; then
    echo "FAIL: apt-get install ran without DEBIAN_FRONTEND=noninteractive:"
    cat "$FAKE_LOG"
    failures=1
fi
packages=$(grep -o 'install -y -qq .*' <<<"$install" | wc -w)
if ! grep -qE "^Downloading $((packages - 3)) Debian packages, [0-9]+ MB" <<<"$said"; then
    echo "FAIL: the download's size was not said before installing:"
    echo "$said"
    failures=1
fi
# Without sudo (a fresh install whose root has a password) it says what to do.
if refused=$(PATH="$fake:$PATH" make -s -C "$source_dir" --no-print-directory deps SUDO=no-such-sudo 2>&1) ||
    ! grep -q "needs root: run this as root, or install sudo" <<<"$refused"; then
    echo "FAIL: without sudo, make deps did not stop with its advice:"
    echo "$refused"
    failures=1
fi
[ $failures = 0 ] && echo "install_missing: $(grep Downloading <<<"$said")"
exit $failures
