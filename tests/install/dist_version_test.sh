#!/usr/bin/env bash
# The manual page, the software-centre data and the Debian changelog name the
# version CMake builds.
#   dist_version_test.sh DIST_DIR VERSION
set -u
dist=$1
version=$2
failures=0
grep -q "^\.TH TELMARCH 6 .*Vesperhold $version\"" "$dist/telmarch.6" ||
    { echo "FAIL: the manual page does not name version $version"; failures=1; }
grep -q "<release version=\"$version\"" "$dist"/*.metainfo.xml ||
    { echo "FAIL: the metainfo has no release $version"; failures=1; }
head -n 1 "$dist/../debian/changelog" | grep -q "^telmarch ($version) " ||
    { echo "FAIL: debian/changelog's latest entry is not version $version"; failures=1; }
[ "$failures" = 0 ] && echo "dist version: $version everywhere"
exit "$failures"
