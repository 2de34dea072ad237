#!/usr/bin/env bash
# `make web-test`: serves the browser build on 127.0.0.1, plays it in Debian's headless
# Chromium (web/test.mjs, through puppeteer-core from the npm registry) and compares the frames
# the page wrote with the desktop build's headless screenshots of the same frames (same seed,
# same input): mean absolute difference per colour channel, 0-255, must stay under MAX_MAD.
#
# Usage: web/test.sh DESKTOP_BUILD_DIR WEB_BUILD_DIR. Pictures and logs: WEB_BUILD_DIR/test-output.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
DESKTOP_BUILD_DIR=$(cd "$1" && pwd)
WEB_BUILD_DIR=$(cd "$2" && pwd)
source "$SOURCE_DIR/web/toolchain.sh"
web_install_missing chromium imagemagick
PUPPETEER_VERSION=24.43.1
# Both renderers draw the same textures with the same blending; what differs is how WebGL and
# SDL's software renderer sample and round, a few levels on edges.
MAX_MAD=${MAX_MAD:-6}
start=$(date +%s)

TOOLS="$WEB_BUILD_DIR/test-tools"
if [ ! -f "$TOOLS/node_modules/puppeteer-core/package.json" ] ||
   ! grep -q "\"version\": \"$PUPPETEER_VERSION\"" "$TOOLS/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$TOOLS"
  (cd "$TOOLS" && npm install --no-audit --no-fund --loglevel=error "puppeteer-core@$PUPPETEER_VERSION")
fi

OUT="$WEB_BUILD_DIR/test-output"
rm -rf "$OUT" && mkdir -p "$OUT"
export MENU_FRAME=90 RUN_FRAME=240 PLAY_SCRIPT="$OUT/play-script.txt"
printf '30 down 0.5 0.5\n32 up\n' > "$PLAY_SCRIPT"

# The desktop's pictures of the same frames.
for size in 480x320 1024x768; do
  "$DESKTOP_BUILD_DIR/thrustwick" --headless --letterbox --window $size --seed 1 --frames $MENU_FRAME \
    --screenshot "$OUT/desktop-menu-$size.png" > "$OUT/desktop-menu-$size.log" 2>&1
  "$DESKTOP_BUILD_DIR/thrustwick" --headless --letterbox --window $size --seed 1 --frames $RUN_FRAME \
    --input "$PLAY_SCRIPT" --screenshot "$OUT/desktop-run-$size.png" > "$OUT/desktop-run-$size.log" 2>&1
done

python3 "$SOURCE_DIR/web/serve.py" "$WEB_BUILD_DIR" 0 > "$OUT/server.txt" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$OUT/server.txt" ] && break; sleep 0.1; done
address=$(head -n 1 "$OUT/server.txt")
echo "WEB-TEST serving $WEB_BUILD_DIR at $address"

status=0
WEB_TEST_TOOLS="$TOOLS" node "$SOURCE_DIR/web/test.mjs" "$address" "$OUT" || status=1

for shot in menu-480x320 run-480x320 menu-1024x768 run-1024x768; do
  web="$OUT/web-$shot.png" desktop="$OUT/desktop-$shot.png"
  if [ ! -f "$web" ] || [ ! -f "$desktop" ]; then
    echo "WEB-TEST FAIL picture $shot: missing $( [ -f "$web" ] || echo "$web" ) $( [ -f "$desktop" ] || echo "$desktop" )"
    status=1
    continue
  fi
  # "compare -metric MAE" prints "<sum> (<fraction of the full scale>)" and exits 1 when the
  # pictures differ at all.
  fraction=$(compare -metric MAE "$web" "$desktop" "$OUT/diff-$shot.png" 2>&1 | sed -E 's/.*\(([^)]*)\).*/\1/' || true)
  mad=$(python3 -c "print(f'{float(\"$fraction\") * 255:.2f}')" 2>/dev/null || echo "none")
  if [ "$mad" != none ] && python3 -c "import sys; sys.exit(0 if $mad <= $MAX_MAD else 1)"; then
    echo "WEB-TEST ok   picture $shot: mean absolute difference $mad of 255 (at most $MAX_MAD)"
  else
    echo "WEB-TEST FAIL picture $shot: mean absolute difference $mad of 255, expected at most $MAX_MAD"
    status=1
  fi
done
echo "WEB-TEST $( [ $status = 0 ] && echo passed || echo FAILED ) in $(( $(date +%s) - start )) s"
exit $status
