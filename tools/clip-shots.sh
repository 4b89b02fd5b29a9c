#!/usr/bin/env bash
# Screenshots of the levels that clip (taxi, ice cream) after every wait of their demo, at the
# playthrough sizes, to compare the pixels of two builds:
#   tools/clip-shots.sh OUT_DIR [PLAYER]      then   tools/clip-shots.sh --compare DIR_A DIR_B
# The comparison needs Pillow for the system Python (Debian: python3-pil).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --compare ]]; then
  /usr/bin/python3 - "$2" "$3" <<'PY'
import os, sys
from PIL import Image, ImageChops
a, b = sys.argv[1:3]
worst = 0
names = sorted(n for n in os.listdir(a) if n.endswith(".png"))
for n in names:
    x, y = Image.open(os.path.join(a, n)).convert("RGB"), Image.open(os.path.join(b, n)).convert("RGB")
    d = ImageChops.difference(x, y)
    box = d.getbbox()
    if box:
        px = sum(1 for p in d.getdata() if max(p) > 0)
        big = max(max(p) for p in d.getdata())
        worst = max(worst, big)
        print(f"{n}: {px} pixels differ (at most by {big}) in {box}")
print(f"{len(names)} screenshots compared; largest difference {worst}")
PY
  exit 0
fi
out=$1
player=${2:-build/debug/player/vroomly}
mkdir -p "$out"
for level in taxi icecream; do
  for size in 1024x768 960x640 1136x640 2400x1080; do
    script="$out/$level-$size.script"
    awk -v p="$level-$size" '{print} /^wait [0-9.]+$/ {n++; printf "screenshot %s-%02d.png\n", p, n}' \
      "content/demo/$level.script" > "$script"
    rm -f "$out/settings.json"
    "$player" --headless --seed 1 --epoch 1700000000 --size "$size" --settings "$out/settings.json" \
      --events /dev/null --screenshots "$out" --script "$script" > /dev/null 2>&1
  done
done
rm -f "$out"/*.script "$out/settings.json"
ls "$out" | wc -l
