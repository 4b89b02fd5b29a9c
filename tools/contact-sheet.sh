#!/usr/bin/env bash
# Renders every level's start, middle and end at the four screen sizes in both languages into
# one picture per level (build/contact-sheets/<level>.png), for reviewing art by looking.
#   bash tools/contact-sheet.sh [--overview docs/images/levels.png] [LEVEL...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
if ! /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends python3-pil
fi
cmake --preset release -G Ninja >/dev/null
cmake --build build/release -j"$(nproc)" --target vroomly vroomly-player
exec /usr/bin/python3 tools/contact_sheet.py "$@"
