#!/usr/bin/env bash
# Builds the game for the browser (build/web/site) and serves it on http://127.0.0.1:8080.
#   bash tools/web.sh            build, then serve (Ctrl+C stops)
#   bash tools/web.sh --build    build only
# The WebAssembly libraries come from tools/web-deps.sh, cached outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
port=${VROOMLY_WEB_PORT:-8080}
serve=1
[ "${1:-}" = "--build" ] && serve=0

prefix=$(bash tools/web-deps.sh | tail -1)
build=build/web
# Configured again when the libraries' folder changed (a new version of one of them).
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/.web-deps" 2>/dev/null)" != "$prefix" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DVROOMLY_TESTS=OFF -DVROOMLY_BENCH=OFF -DVROOMLY_PLAYER=OFF >/dev/null
  echo "$prefix" >"$build/.web-deps"
fi
cmake --build "$build" --target vroomly-web -j"${VROOMLY_WEB_JOBS:-4}"

site=$build/site
# What web/serve.mjs sends: each file gzipped on its own, at level 6; MB of 10^6 bytes.
size=0
for f in "$site"/*.wasm "$site"/*.js "$site"/*.data "$site"/*.html "$site"/*.css; do
  size=$((size + $(gzip -6 -c "$f" | wc -c)))
done
echo "The page: $site ($(awk "BEGIN { printf \"%.1f\", $size / 1000000 }") MB to download, compressed)"
[ "$serve" = 1 ] || exit 0

lan=$(hostname -I 2>/dev/null | awk '{ print $1 }')
echo "Open http://127.0.0.1:$port/ here."
if [ -n "$lan" ]; then
  echo "On a tablet or phone on the same network: http://$lan:$port/"
  echo "  This server is for trying the game on your own devices, not for hosting it: it is"
  echo "  reachable by every machine on this network while it runs."
fi
exec node web/serve.mjs "$site" "$port" 0.0.0.0
