#!/usr/bin/env bash
# Whole-process figures of the release player, on one pinned core: start to the first menu
# frame next to the bare --help, and the peak RSS of each bundled playthrough (content/demo,
# one process each: from the menu through the level into the next one), as the runner plays
# it (nothing drawn) and drawn (a frame drawn after every wait, as a window would: the
# pictures decoded).
# Usage: bash bench/process.sh [runs] (after cmake --build build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
player=build/release/player/vroomly
runs=${1:-30}
core=${VROOMLY_BENCH_CORE:-2}
menu_script=$(mktemp)
drawn=$(mktemp -d)
trap 'rm -rf "$menu_script" "$drawn"' EXIT
printf "wait-scene MenuScene 5\nwait 0.017\n" >"$menu_script"

# The median wall time of a command over $runs runs, in milliseconds.
median_ms() {
    local times=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        taskset -c "$core" "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

help_ms=$(median_ms "$player" --help)
menu_ms=$(median_ms "$player" --headless --seed 1 --settings /dev/null --script "$menu_script")
echo "| what | figure |"
echo "|---|---|"
echo "| bare --help, wall (median of $runs) | $help_ms ms |"
echo "| start to first menu frame, wall (median of $runs) | $menu_ms ms ($(awk -v a="$menu_ms" -v b="$help_ms" 'BEGIN {printf "%.2f", a/b}')x --help) |"
# Peak RSS in MiB of the player on a script; extra arguments go to the player.
peak_mib() {
    local script=$1
    shift
    taskset -c "$core" /usr/bin/time -f %M "$player" --headless --seed 1 --settings /dev/null --script "$script" \
        "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1/1024}'
}

for demo in content/demo/*.script; do
    name=$(basename "$demo" .script)
    grep -v '^screenshot' "$demo" >"$drawn/$name.bare.script"
    awk '!/^screenshot/ {print} /^wait/ {n++; print "screenshot " n ".png"}' "$demo" >"$drawn/$name.script"
    echo "| peak RSS, $name playthrough, nothing drawn / drawn | $(peak_mib "$drawn/$name.bare.script") / $(peak_mib "$drawn/$name.script" --screenshots "$drawn") MiB |"
done
