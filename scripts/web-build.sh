#!/bin/sh
# Builds the browser version into OUT:
#   OUT/libs/    SDL2 and companions as WebAssembly (scripts/web-libs.sh, built once)
#   OUT/game/    the CMake build of the game for emscripten
#   OUT/game/page/  what a web server serves: index.html, sw.js, the manifest and
#                   hashed files (tools/web/pack.mjs; src/platform/web/README.md)
#   scripts/web-build.sh OUT ASSETS [JOBS]
# ASSETS is a desktop build's assets folder (its mavrok_assets target).
# Prints the page folder on the last line of standard output.
set -eu

mkdir -p "$1"
OUT=$(cd "$1" && pwd)
ASSETS=$(cd "$2" && pwd)
JOBS=${3:-$(nproc)}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
export NODE_PATH=/usr/share/nodejs

prefix=$(sh "$ROOT/scripts/web-libs.sh" "$OUT/libs" "$JOBS" | tail -n1)
emcmake cmake -S "$ROOT" -B "$OUT/game" -DCMAKE_BUILD_TYPE=Release \
  -DMAVROK_WEB_LIBS="$prefix" -DMAVROK_WEB_ASSETS="$ASSETS" >"$OUT/configure.log" 2>&1 || {
  cat "$OUT/configure.log" >&2
  exit 1
}
cmake --build "$OUT/game" -j"$JOBS" >&2
echo "$OUT/game/page"
