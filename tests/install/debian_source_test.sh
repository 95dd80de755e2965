#!/usr/bin/env bash
# The Debian source package is the sources alone, and building and cleaning
# for it leave other builds alone: in a copy of debian/ among planted build
# output, `debian/rules clean` removes the Python byte code but nothing of
# make's build trees (the browser's and Windows' libraries live there), and
# the source tarball holds none of the build output while keeping sources
# whose names merely begin with "build".
#   debian_source_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/telmarch"
mkdir -p "$tree"
# The packaging sources only, not what an earlier build left in debian/.
mkdir -p "$tree/debian"
cp -a "$source_dir"/debian/{changelog,control,copyright,rules,source} "$tree/debian/"
plant() { mkdir -p "$(dirname "$tree/$1")" && echo "$1" >"$tree/$1"; }
sources=(src/main.cpp src/build_info.hpp.in ports/build_deps.sh tools/dungeon/build.py)
others=(build/telmarch build-deb/telmarch_0.2.0_amd64.deb build-web/deps-work/sdl/configure.orig
    build-web/deps-work/sdl/autom4te.cache/output.0 build-windows/deps-work/x/notes~)
byte_code=(tools/levels/__pycache__/solver.cpython-311.pyc tests/install/__pycache__/links.cpython-311.pyc)
for f in "${sources[@]}" "${others[@]}" "${byte_code[@]}" obj-x86_64-linux-gnu/CMakeCache.txt; do plant "$f"; done
failures=0
(cd "$tree" && debian/rules clean >"$work/clean.log" 2>&1) || { cat "$work/clean.log"; exit 1; }
for f in "${sources[@]}" "${others[@]}"; do
    [ -e "$tree/$f" ] || { echo "FAIL: debian/rules clean removed $f"; failures=1; }
done
for f in "${byte_code[@]}"; do
    [ ! -e "$(dirname "$tree/$f")" ] || { echo "FAIL: debian/rules clean left $(dirname "$f")"; failures=1; }
done
# The package's build, up to CMake (which needs the whole tree), changes
# nothing in the other builds: dh would refresh every config.guess it finds.
printf "#! /bin/sh\ntimestamp='2001-01-01'\n" >"$tree/build-web/deps-work/sdl/config.guess"
cp "$tree/build-web/deps-work/sdl/config.guess" "$work/config.guess"
# (Read whole first: a sed that stops early would end dh with SIGPIPE, and
# pipefail would end this test silently, now and then.)
plan=$(cd "$tree" && DH_NO_ACT=1 debian/rules build 2>/dev/null) || true
steps=$(sed -n '/dh_auto_configure/q; s/^   //p' <<<"$plan")
grep -q dh_testdir <<<"$steps" ||
    { echo "FAIL: debian/rules build does nothing where make's build/ folder is"; failures=1; }
while read -r step; do
    [ -n "$step" ] && (cd "$tree" && eval "$step" >>"$work/clean.log" 2>&1)
done <<<"$steps"
cmp -s "$work/config.guess" "$tree/build-web/deps-work/sdl/config.guess" ||
    { echo "FAIL: the package's build replaced build-web/deps-work/sdl/config.guess ($(echo $steps))"; failures=1; }
(cd "$tree" && debian/rules clean >>"$work/clean.log" 2>&1) || { cat "$work/clean.log"; exit 1; }
# Whatever a build leaves after the clean stays out of the source package too.
for f in "${byte_code[@]}" tools/art/stray.pyc obj-x86_64-linux-gnu/CMakeCache.txt; do plant "$f"; done
(cd "$work" && dpkg-source -b telmarch >"$work/source.log" 2>&1) || { cat "$work/source.log"; exit 1; }
listing=$(tar -tf "$work"/telmarch_*.tar.* | sed 's|^[^/]*/||')
if bad=$(grep -E '(^|/)(build|build-[^/]*|obj-[^/]*|__pycache__)(/|$)|\.pyc$|\.deb$' <<<"$listing"); then
    echo "FAIL: the source package holds build output:"
    echo "$bad"
    failures=1
fi
for f in "${sources[@]}"; do
    grep -qxF "$f" <<<"$listing" || { echo "FAIL: the source package lacks $f"; failures=1; }
done
exit $failures
