#!/usr/bin/env bash
# The long monkey: SEEDS runs (default 20) of EVENTS random events each (default 50000) on the
# shipped game under the sanitizer build, as many at once as there are cores. Each run writes
# build/monkey/seed-N.script (its replay) and seed-N.log (standard error); the script fails
# when any run finds a fault (crash, sanitizer or leak report, hang, dead screen).
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${SEEDS:-20}
events=${EVENTS:-50000}
bash tools/deps.sh
cmake --preset debug -G Ninja >/dev/null
cmake --build build/debug -j"$(nproc)" --target vroomly-player vroomly
mkdir -p build/monkey
start=$(date +%s)
seq 1 "$seeds" | xargs -P "$(nproc)" -I{} sh -c '
  rm -f build/monkey/seed-{}.settings.json
  if build/debug/player/vroomly --headless --monkey '"$events"' --seed {} --epoch 1700000000 \
      --settings build/monkey/seed-{}.settings.json --record build/monkey/seed-{}.script \
      --events /dev/null >/dev/null 2>build/monkey/seed-{}.log; then
    echo "seed {}: ok"
  else
    echo "seed {}: FAILED (exit $?), see build/monkey/seed-{}.log"; exit 1
  fi' && status=0 || status=1
echo "$((seeds * events)) events over $seeds seeds in $(( $(date +%s) - start )) s"

# Then inside each level: each bundled demo's way into its level (up to its first wait for a
# level scene), then LEVEL_SEEDS runs (default 2) of LEVEL_EVENTS in-level events (default 20000)
# there, which seldom touch Home and Next. Records: build/monkey/<level>-seed-N.script.
level_seeds=${LEVEL_SEEDS:-2}
level_events=${LEVEL_EVENTS:-20000}
start=$(date +%s)
for demo in content/demo/*.script; do
  level=$(basename "$demo" .script)
  awk '/^wait-scene/ && $2 != "MenuScene" { print; exit } { print }' "$demo" >"build/monkey/$level.to-level.script"
  for seed in $(seq 1 "$level_seeds"); do echo "$level $seed"; done
done | xargs -P "$(nproc)" -L 1 sh -c '
  level=$0 seed=$1 run=build/monkey/$0-seed-$1
  rm -f "$run.settings.json"
  if build/debug/player/vroomly --headless --script "build/monkey/$level.to-level.script" \
      --monkey '"$level_events"' --in-level --seed "$seed" --epoch 1700000000 \
      --settings "$run.settings.json" --record "$run.script" --events /dev/null >/dev/null 2>"$run.log"; then
    echo "$level seed $seed: ok"
  else
    echo "$level seed $seed: FAILED (exit $?), see $run.log"; exit 1
  fi' || status=1
levels=$(ls content/demo/*.script | wc -l)
echo "$((levels * level_seeds * level_events)) in-level events over $levels levels in $(( $(date +%s) - start )) s"
exit $status
