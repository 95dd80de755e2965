#!/usr/bin/env bash
# Every file the package's own texts point a player to (the manual page's
# absolute paths) is in the package under that very name: dh_compress
# renames the documents it compresses.
#   named_paths.sh PACKAGE.deb
set -euo pipefail
contents=$(dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\.||; s| -> .*||; s|/$||')
manual=$(dpkg-deb --fsys-tarfile "$1" | tar -xOf - ./usr/share/man/man6/telmarch.6.gz | zcat)
failures=0
for path in $(grep -oE '/usr/[^ ")]*' <<<"$manual" | sed 's/\\//g' | sort -u); do
    if ! grep -qxF "$path" <<<"$contents"; then
        echo "FAIL: the manual page names $path, which the package does not hold"
        failures=1
    fi
done
[ $failures = 0 ] && echo "named paths: every path the manual page names is in the package"
exit $failures
