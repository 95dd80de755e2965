#!/usr/bin/env bash
# The manual page and the software-centre data name the version CMake builds.
#   dist_version_test.sh DIST_DIR VERSION
set -u
dist=$1
version=$2
failures=0
grep -q "^\.TH TELMARCH 6 .*Vesperhold $version\"" "$dist/telmarch.6" ||
    { echo "FAIL: the manual page does not name version $version"; failures=1; }
grep -q "<release version=\"$version\"" "$dist"/*.metainfo.xml ||
    { echo "FAIL: the metainfo has no release $version"; failures=1; }
[ "$failures" = 0 ] && echo "dist version: $version everywhere"
exit "$failures"
