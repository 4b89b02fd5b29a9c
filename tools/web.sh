#!/usr/bin/env bash
# Builds the game for the browser (build/web/site) and serves it on http://127.0.0.1:8080.
#   bash tools/web.sh            build, then serve on this machine (Ctrl+C stops)
#   bash tools/web.sh --lan      build, then serve to the local network too (a tablet)
#   bash tools/web.sh --build    build only
# The WebAssembly libraries come from tools/web-deps.sh, cached outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
port=${VROOMLY_WEB_PORT:-8080}
serve=1 lan=
for arg in "$@"; do
  case "$arg" in
    --build) serve=0 ;;
    --lan) lan=1 ;;
    *) echo "usage: bash tools/web.sh [--build | --lan]" >&2; exit 2 ;;
  esac
done

prefix=$(bash tools/web-deps.sh | tail -1)
build=build/web
# Configured again when the libraries' folder changed (a new version of one of them).
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/.web-deps" 2>/dev/null)" != "$prefix" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DVROOMLY_TESTS=OFF -DVROOMLY_BENCH=OFF -DVROOMLY_PLAYER=OFF >/dev/null
  echo "$prefix" >"$build/.web-deps"
fi
# Effects are encoded to Ogg Vorbis for the page (Debian's vorbis-tools), the font is cut to the
# game's letters (fonttools).
if ! command -v oggenc >/dev/null || ! command -v pyftsubset >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends vorbis-tools fonttools
fi
cmake --build "$build" --target vroomly-web-site -j"${VROOMLY_WEB_JOBS:-4}"

site=$build/site
# What web/serve.mjs sends: each file gzipped on its own, at level 6; MB of 10^6 bytes.
size=0
while IFS= read -r -d "" f; do
  size=$((size + $(gzip -6 -c "$f" | wc -c)))
done < <(find "$site" -type f ! -name "*.br" -print0)
echo "The page: $site ($(awk "BEGIN { printf \"%.1f\", $size / 1000000 }") MB to download, compressed)"
[ "$serve" = 1 ] || exit 0

# On this machine only, unless --lan (then the address a tablet opens, and a warning).
exec node web/serve.mjs "$site" "$port" ${lan:+--lan}
