#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, sanitizers) and runs each on the shipped files as seeds,
# as many at once as there are cores. FUZZ_SECONDS per target (default 60). New inputs go to build/fuzz/corpus/<target>, and an input
# that crashes, leaks or hangs (10 s) to build/fuzz/artifacts/<target>/; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz -G Ninja >/dev/null
cmake --build build/fuzz -j"$(nproc)"

# Seeds are copied flat: libFuzzer reads the files of a folder, not its subfolders.
seed() {
  local target=$1; shift
  mkdir -p "build/fuzz/seeds/$target"
  find "$@" -type f -print0 | xargs -0 -I{} sh -c 'cp "$1" "build/fuzz/seeds/'"$target"'/$(echo "$1" | tr / _)"' _ {}
}
rm -rf build/fuzz/seeds
seed fuzz_scene_file content/res tests/fixtures/scenes tests/fixtures/game tests/fixtures/fuzz -name '*.json'
seed fuzz_scene_play content/res tests/fixtures/fuzz -name '*.json'
seed fuzz_property_list content tests/fixtures/plist tests/fixtures/scenes -name '*.plist'
seed fuzz_particle_file content/res -name '*.plist'
seed fuzz_script content/demo tests/fixtures/player -name '*.script'

# Targets run side by side, as many at once as there are cores; each reports when all are done.
fuzz_one() {
  local target=$1
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/artifacts/$target"
  local extra=()
  # Scene files get their tokens and room for deep nesting.
  case $target in fuzz_scene_*) extra=(-dict=fuzz/scene.dict -max_len=65536) ;; esac
  if "build/fuzz/fuzz/$target" "${extra[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$target/" "build/fuzz/corpus/$target" "build/fuzz/seeds/$target" \
      2>"build/fuzz/$target.log"; then
    echo ok >"build/fuzz/$target.status"
  else
    echo failed >"build/fuzz/$target.status"
  fi
}
targets=(fuzz_scene_file fuzz_scene_play fuzz_property_list fuzz_particle_file fuzz_script)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do sleep 1; done
  echo "== $target: ${seconds} s"
  fuzz_one "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  echo "== $target: $(cat "build/fuzz/$target.status")"
  if [ "$(cat "build/fuzz/$target.status")" != ok ]; then
    tail -n 60 "build/fuzz/$target.log"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "build/fuzz/$target.log" || true
done
exit $status
