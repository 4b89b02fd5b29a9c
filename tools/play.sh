#!/usr/bin/env bash
# Builds the release configuration and plays the game on the bundled content:
# in a window when a display is available, otherwise a headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release -G Ninja >/dev/null
# Only what it plays: the player and the game library it loads, not the tests and benchmarks.
cmake --build build/release -j"$(nproc)" --target vroomly-player vroomly
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/player/vroomly "$@"
fi
# No display: play the taxi level through its bundled script and print the analytics trail.
echo "No display found: playing the taxi level headless (content/demo/taxi.script)."
build/release/player/vroomly --headless --script content/demo/taxi.script --events - "$@" 2>/dev/null |
  grep -E '"type":"(scene|screen|event|timing|flurry|chartboost)"'
exit "${PIPESTATUS[0]}"
