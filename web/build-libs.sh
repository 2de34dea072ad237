#!/usr/bin/env bash
# Builds the libraries the game links, for the browser: SDL2, SDL2_image, SDL2_mixer (MP3 by
# its bundled dr_mp3), Box2D, pugixml, libpng and zlib, from Debian's source packages, static,
# with emcmake, into one prefix inside the build folder. Each library is built once (a stamp
# per library); a second run only checks the stamps.
#
# Usage: web/build-libs.sh WEB_BUILD_DIR [JOBS]
set -euo pipefail
WEB_BUILD_DIR=$(mkdir -p "$1" && cd "$1" && pwd)
JOBS=${2:-4}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/toolchain.sh"

PREFIX="$WEB_BUILD_DIR/prefix"
SRC="$WEB_BUILD_DIR/lib-src"
STAMPS="$PREFIX/stamps"
mkdir -p "$PREFIX/lib" "$PREFIX/include" "$SRC" "$STAMPS"

# Debian source package of each library, in build order (zlib before libpng, SDL2 before its
# companions).
LIBS="zlib libpng1.6 libsdl2 libsdl2-image libsdl2-mixer box2d pugixml"

# A private deb-src entry: the machine's own mirror and suite, read by this apt run only.
APT_DIR="$WEB_BUILD_DIR/apt"
apt_private() {
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT_DIR/sources" \
          -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache" "$@"
}
fetch_sources() {
  [ -f "$APT_DIR/updated.stamp" ] && return 0
  mkdir -p "$APT_DIR/sources" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  local codename uri
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(grep -rhoE '^(URIs: |deb )https?://[^ ]*debian/?' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null \
        | grep -v security | head -n 1 | sed -E 's/^(URIs: |deb )//')
  uri=${uri:-http://deb.debian.org/debian}
  cat > "$APT_DIR/sources/debian-src.sources" <<SOURCES
Types: deb-src
URIs: $uri
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt_private update >&2
  touch "$APT_DIR/updated.stamp"
}

# Unpacks Debian's source package $1 into $SRC/$1 (once); prints the folder.
unpack() {
  local pkg=$1 dir="$SRC/$1"
  if [ ! -f "$dir/.unpacked" ]; then
    fetch_sources
    rm -rf "$dir" "$SRC/$pkg.download"
    mkdir -p "$SRC/$pkg.download"
    (cd "$SRC/$pkg.download" && apt_private source --download-only "$pkg" >&2 2> >(grep -v "unsandboxed as root" >&2))
    local dsc
    dsc=$(ls "$SRC/$pkg.download"/*.dsc | head -n 1)
    dpkg-source --no-check -x "$dsc" "$dir" >&2
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# emcmake configure + build + install of the CMake project in $1 with the options "${@:2}".
cmake_lib() {
  local src=$1; shift
  emcmake cmake -S "$src" -B "$src/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" "$@" >"$src/configure.log" 2>&1 \
    || { tail -n 30 "$src/configure.log"; return 1; }
  cmake --build "$src/build-web" -j "$JOBS" >"$src/build.log" 2>&1 || { tail -n 30 "$src/build.log"; return 1; }
  cmake --install "$src/build-web" >"$src/install.log" 2>&1 || { tail -n 30 "$src/install.log"; return 1; }
}

SDL_HINTS=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2")

build_zlib() {
  local src; src=$(unpack zlib)
  # zlib's CMake project misses its sources in Debian's tarball; its configure script works.
  (cd "$src" && emconfigure ./configure --static --prefix="$PREFIX" >configure.log 2>&1 \
     && emmake make -j "$JOBS" libz.a >build.log 2>&1) || { tail -n 30 "$src"/*.log; return 1; }
  cp "$src/libz.a" "$PREFIX/lib/"
  cp "$src/zlib.h" "$src/zconf.h" "$PREFIX/include/"
}
build_libpng1.6() {
  local src; src=$(unpack libpng1.6)
  cmake_lib "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
build_libsdl2() {
  local src; src=$(unpack libsdl2)
  cmake_lib "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_libsdl2-image() {
  local src; src=$(unpack libsdl2-image)
  cmake_lib "$src" "${SDL_HINTS[@]}" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
}
build_libsdl2-mixer() {
  local src; src=$(unpack libsdl2-mixer)
  cmake_lib "$src" "${SDL_HINTS[@]}" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_SAMPLES=OFF
}
build_box2d() {
  local src; src=$(unpack box2d)
  cmake_lib "$src" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
}
build_pugixml() {
  local src; src=$(unpack pugixml)
  cmake_lib "$src" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
}

for lib in $LIBS; do
  [ -f "$STAMPS/$lib" ] && continue
  echo "WEB: building $lib for the browser"
  start=$(date +%s)
  "build_$lib"
  touch "$STAMPS/$lib"
  echo "WEB: $lib built in $(( $(date +%s) - start )) s"
done
