#!/usr/bin/env bash
# Builds the release configuration and plays the game on the bundled content:
# in a window when a display is available, otherwise a headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release -G Ninja >/dev/null
cmake --build build/release -j"$(nproc)"
if [ -x build/release/player/vroomly ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/player/vroomly "$@"
  fi
  exec build/release/player/vroomly --headless --script content/demo/taxi.script --events - "$@"
fi
exec build/release/tools/axle-demo "$@"
