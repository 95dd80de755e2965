#!/usr/bin/env bash
# debian/rules builds with the flags dpkg-buildflags gives with every
# hardening feature on, and adds none of its own: a flag that one
# architecture's compiler lacks would stop CMake's compiler test on that
# architecture's build machines. Checked for the release architectures.
#   debian_flags_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
clean_env=(env -i "PATH=$PATH" "HOME=${HOME:-/tmp}")
failures=0
for arch in amd64 arm64 armel armhf i386 mips64el ppc64el riscv64 s390x; do
    for flag in CPPFLAGS CFLAGS CXXFLAGS LDFLAGS; do
        # What dh_auto_configure hands CMake: dpkg-buildflags in the rules' environment.
        given=$("${clean_env[@]}" DEB_HOST_ARCH=$arch make -s -f debian/rules \
            --eval "flags-under-test: ; @dpkg-buildflags --get $flag" flags-under-test)
        wanted=$("${clean_env[@]}" DEB_HOST_ARCH=$arch DEB_BUILD_MAINT_OPTIONS=hardening=+all \
            dpkg-buildflags --get $flag)
        if [ "$given" != "$wanted" ]; then
            echo "FAIL: $arch $flag: debian/rules gives '$given', dpkg-buildflags '$wanted'"
            failures=1
        fi
    done
done
# The hardening really is on (so the comparison above is not of two empty sets).
amd64=$("${clean_env[@]}" DEB_HOST_ARCH=amd64 make -s -f debian/rules \
    --eval 'flags-under-test: ; @dpkg-buildflags --get CPPFLAGS; dpkg-buildflags --get LDFLAGS' flags-under-test)
for wanted in -D_FORTIFY_SOURCE=2 -Wl,-z,relro -Wl,-z,now; do
    grep -q -- "$wanted" <<<"$amd64" || { echo "FAIL: no $wanted in the package's flags"; failures=1; }
done
# Nor may flags reach CMake past dpkg-buildflags.
if grep -nE 'CMAKE_[A-Z_]*FLAGS|^\s*export\s+[A-Z_]*FLAGS|^\s*[A-Z_]*FLAGS\s*[:+?]?=' debian/rules; then
    echo "FAIL: debian/rules sets compiler flags of its own"
    failures=1
fi
exit $failures
