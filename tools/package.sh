#!/usr/bin/env bash
# Builds the Debian package build/release/vroomly_<version>_amd64.deb: the release player,
# game library and engine, the AppStream screenshots (build/release/screenshots), then CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release -G Ninja >/dev/null
cmake --build build/release -j"$(nproc)" --target vroomly-player vroomly vroomly_screenshots
rm -f build/release/vroomly_*_amd64.deb
(cd build/release && cpack -G DEB >/dev/null)
ls build/release/vroomly_*_amd64.deb
