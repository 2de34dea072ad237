# Sourced by the browser build's scripts: installs Debian's emscripten when it is missing and
# sets up a private copy of its configuration and cache inside the build folder.
#
# Debian ships emscripten with a frozen system-library cache; linking anything the cache does
# not already hold fails there, so the build works on a writable copy (CACHE in the copied
# config points at it). Emscripten's "ports" (-sUSE_SDL=2, -lSDL2, ...) download from the
# network and are never used: every library is built from Debian's sources (build-libs.sh).
#
# In:  WEB_BUILD_DIR (absolute). Out: EM_CONFIG and NODE_PATH exported, emcc on PATH.
set -euo pipefail

web_sudo() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# Installs those of the Debian packages "$@" that are missing.
web_install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "WEB: installing ${missing[*]}"
  web_sudo apt-get update
  DEBIAN_FRONTEND=noninteractive web_sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

web_install_missing emscripten node-acorn

WEB_EM_DIR="$WEB_BUILD_DIR/emscripten"
if [ ! -f "$WEB_EM_DIR/config.stamp" ]; then
  rm -rf "$WEB_EM_DIR"
  mkdir -p "$WEB_EM_DIR"
  shipped_config=$(dpkg -L emscripten | grep '/\.emscripten$' | head -n 1)
  shipped_cache=$(dpkg -L emscripten | grep '/emscripten/cache$' | head -n 1)
  cp -r "$shipped_cache" "$WEB_EM_DIR/cache"
  rm -f "$WEB_EM_DIR/cache/cache.lock"
  # The shipped file has no final newline: the settings go on lines of their own.
  { cat "$shipped_config"; echo; echo "FROZEN_CACHE = False"; echo "CACHE = '$WEB_EM_DIR/cache'"; } \
    > "$WEB_EM_DIR/config"
  touch "$WEB_EM_DIR/config.stamp"
fi
export EM_CONFIG="$WEB_EM_DIR/config"
# emcc's JavaScript optimiser needs acorn, which node does not look for in Debian's folder.
acorn_dir=$(dpkg -L node-acorn | grep '/acorn$' | grep -v '/bin/' | head -n 1)
export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"
