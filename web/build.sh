#!/usr/bin/env bash
# The browser build (`make web`): the libraries (web/build-libs.sh, once), then the game with
# emcmake against them and with the resources a desktop build generated, collected with the
# page in WEB_BUILD_DIR: index.html, thrustwick.js, thrustwick.wasm, thrustwick.data, and a
# gzipped copy of each of the last three for servers that send compressed files.
#
# Usage: web/build.sh DESKTOP_BUILD_DIR WEB_BUILD_DIR [JOBS]
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
DESKTOP_BUILD_DIR=$(cd "$1" && pwd)
WEB_BUILD_DIR=$(mkdir -p "$2" && cd "$2" && pwd)
JOBS=${3:-4}
"$SOURCE_DIR/web/build-libs.sh" "$WEB_BUILD_DIR" "$JOBS"
source "$SOURCE_DIR/web/toolchain.sh"
# emcc is not a compiler ccache knows; the libraries and the game build without it.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER

GAME_DIR="$WEB_BUILD_DIR/game"
if [ ! -f "$GAME_DIR/CMakeCache.txt" ]; then
  emcmake cmake -S "$SOURCE_DIR" -B "$GAME_DIR" -DCMAKE_BUILD_TYPE=Release \
    -DTW_WEB_PREFIX="$WEB_BUILD_DIR/prefix" -DTW_WEB_RESOURCES="$DESKTOP_BUILD_DIR/resources"
fi
cmake --build "$GAME_DIR" -j "$JOBS" --target thrustwick

for name in index.html thrustwick.js thrustwick.wasm thrustwick.data; do
  cp -p "$GAME_DIR/$name" "$WEB_BUILD_DIR/$name"
done
for name in thrustwick.js thrustwick.wasm thrustwick.data; do
  if [ ! -f "$WEB_BUILD_DIR/$name.gz" ] || [ "$WEB_BUILD_DIR/$name" -nt "$WEB_BUILD_DIR/$name.gz" ]; then
    gzip -9 -n -k -f "$WEB_BUILD_DIR/$name"
  fi
done
size() { stat -c %s "$1"; }
total=0; total_gz=0
for name in thrustwick.js thrustwick.wasm thrustwick.data; do
  total=$((total + $(size "$WEB_BUILD_DIR/$name"))); total_gz=$((total_gz + $(size "$WEB_BUILD_DIR/$name.gz")))
done
echo "WEB: $WEB_BUILD_DIR: js+wasm+data $((total / 1024)) KiB, gzipped $((total_gz / 1024)) KiB"
