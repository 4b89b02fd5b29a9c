#!/usr/bin/env bash
# The browser tests: builds the page (tools/web.sh --build) and plays it in Debian's Chromium,
# headless, through puppeteer-core (tests/web). Needs the desktop player built (release or debug)
# for the figures it compares with. Installs chromium with apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v chromium >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium
fi
bash tools/web.sh --build
# The driver only: it never downloads a browser of its own.
export PUPPETEER_SKIP_DOWNLOAD=1
# npm ci again only when the lock file changed.
stamp=tests/web/node_modules/.vroomly-lock
lock=$(sha1sum tests/web/package-lock.json | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null)" != "$lock" ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock" >"$stamp"
fi
cd tests/web
node --test --test-concurrency=1 --test-reporter=spec web.test.mjs
