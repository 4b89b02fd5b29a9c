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
exit $status
