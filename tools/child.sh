#!/usr/bin/env bash
# Both children on every level: SEEDS runs (default 10) of SECONDS (180) of play per level and
# screen size, JOBS (4) at once, on the release build: the small child (`vroomly --child`) and
# the clumsy toddler (`--child --toddler`; CHILDREN picks, default both). Each run enters its
# level the way the level's demo (content/demo) does, then plays. Runs land in
# build/child/CHILD/ (LEVEL-WxH-SEED.script replays one, .log holds its report). Prints a table
# per child, level and size: runs that reached the level's end, the median time to the end,
# and the longest stretch of touches that nothing answered (the worst run, and the median run's).
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${SEEDS:-10}
seconds=${SECONDS_PER_RUN:-180}
jobs=${JOBS:-4}
levels=${LEVELS:-"taxi fire demolition construction icecream jam christmas"}
children=${CHILDREN:-"child toddler"}
sizes=${SIZES:-"1024x768 960x640 1136x640 2400x1080"}
player=${PLAYER:-build/release/player/vroomly}
if [ -z "${PLAYER:-}" ]; then
  bash tools/deps.sh
  cmake --preset release -G Ninja >/dev/null
  cmake --build build/release -j"$jobs" --target vroomly-player vroomly
fi
root=build/child
rm -rf "$root"
for who in $children; do
out=$root/$who
mkdir -p "$out"
flag=""
[ "$who" = toddler ] && flag="--toddler"
for level in $levels; do
  # The demo's lines up to the level's own scene: the menu's way in.
  awk '/^wait-scene/ { n++ } { print } n == 2 && /^wait-scene/ { exit }' "content/demo/$level.script" >"$out/$level.entry"
done
for level in $levels; do for size in $sizes; do for seed in $(seq 1 "$seeds"); do
  echo "$level $size $seed"
done; done; done | xargs -P "$jobs" -L 1 sh -c '
  run='"$out"'/$0-$1-$2
  '"$player"' --headless --child '"$seconds"' '"$flag"' --seed $2 --epoch 1700000000 --size $1 \
    --settings $run.settings.json --script '"$out"'/$0.entry --record $run.script \
    --events /dev/null >/dev/null 2>$run.log || echo "$0 $1 seed $2: FAILED, see $run.log"'
echo
echo "$who:"
echo
/usr/bin/python3 - "$out" "$seconds" $levels <<'EOF'
import re, statistics, sys
from pathlib import Path
out, seconds, levels = Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
report = re.compile(r"child seed (\d+) at (\d+x\d+): ended (no|[\d.]+)[^,]*, gestures \d+, longest unanswered ([\d.]+) s")
rows = {}
for log in sorted(out.glob("*.log")):
    level = log.name.split("-")[0]
    for m in report.finditer(log.read_text(errors="replace")):
        rows.setdefault((level, m.group(2)), []).append((None if m.group(3) == "no" else float(m.group(3)), float(m.group(4))))
print(f"| level | size | ended | median time to the end | longest unanswered, worst / median run |")
print("|---|---|---|---|---|")
for level in levels:
    for (lvl, size), runs in sorted(rows.items(), key=lambda kv: (int(kv[0][1].split("x")[0]), kv[0][1])):
        if lvl != level:
            continue
        ends = [e for e, _ in runs if e is not None]
        quiet = [q for _, q in runs]
        median = f"{statistics.median(ends):.0f} s" if ends else "-"
        print(f"| {level} | {size} | {len(ends)} of {len(runs)} | {median} | {max(quiet):.1f} / {statistics.median(quiet):.1f} s |")
EOF
done
