#!/usr/bin/env bash
# Builds SDL2 and its companions as static libraries for another platform,
# from Debian's own source packages, into a prefix that later runs reuse.
#
#   ports/build_deps.sh TARGET PREFIX
#
# TARGET names a folder beside this script (windows, web, ...) whose libraries/target.sh
# says how to configure for that platform. The sources and the per-library
# builds go to PREFIX-work; the libraries, headers and CMake packages to
# PREFIX. A second run with the same script, target files and versions builds
# nothing. See README.md beside this script.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET PREFIX" >&2
  exit 2
fi
HERE=$(cd "$(dirname "$0")" && pwd)
TARGET=$1
# The target's recipe for its libraries, apart from the port's other files,
# so that a change to the page or the release does not build them again.
TARGET_DIR=$HERE/$TARGET/libraries
TOOLCHAIN=$HERE/$TARGET/toolchain.cmake
if [ ! -f "$TARGET_DIR/target.sh" ]; then
  echo "$0: no target '$TARGET' (no $TARGET_DIR/target.sh)" >&2
  exit 2
fi
PREFIX=$(mkdir -p "$2" && cd "$2" && pwd)
WORK=$PREFIX-work
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Debian source package, upstream version and the folder dpkg-source makes, in
# build order: each library may use the ones before it.
PACKAGES=(
  "freetype freetype 2.12.1"
  "sdl2 libsdl2 2.26.5"
  "sdl2_image libsdl2-image 2.6.3"
  "sdl2_mixer libsdl2-mixer 2.6.2"
  "sdl2_ttf libsdl2-ttf 2.20.1"
)

# Options every target shares. Only what the game uses is built: PNG through
# stb_image inside SDL2_image, Ogg Vorbis through stb_vorbis inside SDL2_mixer
# and WAV; FreeType without any optional library. "Vendored" in the SDL
# companions means "no outside library": with everything else off, their
# installed CMake packages then ask for no libpng or FreeType of the system.
COMMON_ARGS=(
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_INSTALL_PREFIX=$PREFIX"
  "-DCMAKE_PREFIX_PATH=$PREFIX"
  -DBUILD_SHARED_LIBS=OFF
)
ARGS_freetype=(
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
)
ARGS_sdl2=(
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_CCACHE=OFF
)
ARGS_sdl2_image=(
  -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
)
ARGS_sdl2_mixer=(
  -DSDL2MIXER_VENDORED=ON -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
)
ARGS_sdl2_ttf=(
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
)

# The target's part: TARGET_TOOLS (commands it needs), target_cmake (runs
# cmake's configure step with the target's toolchain) and optional
# TARGET_ARGS_<library> arrays.
TARGET_TOOLS=()
# shellcheck source=/dev/null
source "$TARGET_DIR/target.sh"

# The cache key: this script, the target's recipe and toolchain, the versions.
key=$(find "$HERE/build_deps.sh" "$TARGET_DIR" "$TOOLCHAIN" -type f -print0 | sort -z | xargs -0 cat | sha256sum | cut -c1-16)
stamp=$PREFIX/.built-$key
if [ -f "$stamp" ]; then
  echo "Libraries for $TARGET up to date in $PREFIX"
  exit 0
fi

for tool in apt-get dpkg-source cmake "${TARGET_TOOLS[@]}"; do
  command -v "$tool" >/dev/null || { echo "$0: '$tool' is missing" >&2; exit 1; }
done

# Fetch the sources from Debian's archive with an apt setup of our own: its
# source list, package lists and cache live in WORK, the machine's apt
# configuration is neither read for sources nor changed. Apt checks the
# archive's signature and every file's checksum; dpkg-source applies Debian's
# patches when it unpacks.
fetch_sources() {
  local apt=$WORK/apt src=$WORK/src
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat > "$apt/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
LIST
  local opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o Dir::Etc::sourceparts=-
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)
  local names=() entry
  for entry in "${PACKAGES[@]}"; do
    read -r _ package _ <<<"$entry"
    names+=("$package")
  done
  echo "Fetching ${names[*]} from Debian"
  apt-get "${opts[@]}" -qq update
  (cd "$src" && apt-get "${opts[@]}" -qq source --download-only "${names[@]}")
}

# The folder dpkg-source made for PACKAGE, after checking its upstream version.
unpack() {
  local package=$1 version=$2 src=$WORK/src dsc dir
  dsc=$(ls "$src/${package}_${version}"[+-]*.dsc 2>/dev/null | tail -n 1)
  if [ -z "$dsc" ]; then
    echo "$0: Debian's $package is not version $version:" "$(ls "$src/${package}"_*.dsc)" >&2
    exit 1
  fi
  dir=$src/$(basename "$dsc" .dsc)
  if [ ! -d "$dir" ]; then
    dpkg-source -x "$dsc" "$dir.tmp" >"$WORK/logs/$package.unpack.log" 2>&1 ||
      { cat "$WORK/logs/$package.unpack.log" >&2; exit 1; }
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

build() {
  local name=$1 package=$2 version=$3 dir started log
  dir=$(unpack "$package" "$version")
  log=$WORK/logs/$name.log
  started=$(date +%s)
  local -n own="ARGS_$name"
  local extra=()
  if declare -p "TARGET_ARGS_$name" >/dev/null 2>&1; then
    local -n target_args="TARGET_ARGS_$name"
    extra=("${target_args[@]}")
  fi
  rm -rf "$WORK/build/$name"
  {
    target_cmake -S "$dir" -B "$WORK/build/$name" "${COMMON_ARGS[@]}" "${own[@]}" "${extra[@]}" &&
      cmake --build "$WORK/build/$name" -j "$JOBS" &&
      cmake --install "$WORK/build/$name"
  } >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "$0: $name failed, log: $log" >&2; exit 1; }
  # A program shipping these libraries ships their licences. The SDL
  # libraries install theirs to share/licenses/; FreeType's are copied there.
  if [ "$name" = freetype ]; then
    mkdir -p "$PREFIX/share/licenses/FreeType"
    cp "$dir/LICENSE.TXT" "$dir/docs/FTL.TXT" "$PREFIX/share/licenses/FreeType/"
  fi
  echo "  $name ($(basename "$dir")): $(( $(date +%s) - started )) s"
  echo "$(basename "$dir")" >>"$PREFIX/share/telmarch-ports/sources.txt"
}

started=$(date +%s)
rm -rf "$PREFIX" && mkdir -p "$PREFIX/share/telmarch-ports" "$WORK/logs"
if ! ls "$WORK/src/"*.dsc >/dev/null 2>&1; then
  fetch_sources
fi
echo "Building the libraries for $TARGET into $PREFIX"
for entry in "${PACKAGES[@]}"; do
  # shellcheck disable=SC2086
  build $entry
done
touch "$stamp"
echo "Libraries for $TARGET built in $(( $(date +%s) - started )) s"
