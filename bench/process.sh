#!/usr/bin/env bash
# Whole-process figures of the release player, on one pinned core: start to the first menu
# frame next to the bare --help (the two run in turn), and the peak RSS of each bundled playthrough (content/demo,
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

# Wall time of one run of a command, in microseconds.
wall_us() {
    local start end
    start=$(date +%s%N)
    taskset -c "$core" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

# The median of microsecond figures, in milliseconds.
median_ms() {
    printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

# The bare --help and the start to the first menu frame in turn, so that load drifting over
# the runs weighs on both alike.
help_runs=()
menu_runs=()
for _ in $(seq "$runs"); do
    help_runs+=("$(wall_us "$player" --help)")
    menu_runs+=("$(wall_us "$player" --headless --seed 1 --settings /dev/null --script "$menu_script")")
done
help_ms=$(median_ms "${help_runs[@]}")
menu_ms=$(median_ms "${menu_runs[@]}")
echo "| what | figure |"
echo "|---|---|"
echo "| bare --help, wall (median of $runs, interleaved) | $help_ms ms |"
echo "| start to first menu frame, wall (median of $runs, interleaved) | $menu_ms ms ($(awk -v a="$menu_ms" -v b="$help_ms" 'BEGIN {printf "%.2f", a/b}')x --help) |"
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
