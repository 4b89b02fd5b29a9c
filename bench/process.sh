#!/usr/bin/env bash
# Whole-process figures of the release player, on one pinned core: start to the first menu
# frame next to /bin/true and the bare --help (taken in turn), and the peak RSS of each bundled playthrough (content/demo,
# one process each: from the menu through the level into the next one), as the runner plays
# it (nothing drawn) and drawn (a frame drawn after every wait, as a window would: the
# pictures decoded).
# Usage: bash bench/process.sh [runs] (after cmake --build build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
player=build/release/player/vroomly
runs=${1:-30}
# The last core by default (a two-core machine has cores 0 and 1).
core=${VROOMLY_BENCH_CORE:-$(($(nproc) - 1))}
menu_script=$(mktemp)
drawn=$(mktemp -d)
trap 'rm -rf "$menu_script" "$drawn"' EXIT
printf "wait-scene MenuScene 5\nwait 0.017\n" >"$menu_script"

# Wall times in milliseconds, taken in turn in one loop so load on the machine hits each alike:
# the bare /bin/true, the bare --help and start to the first menu frame; prints the medians.
startup_ms() {
    local t=() h=() m=()
    ms() {
        local start end
        start=$(date +%s%N)
        taskset -c "$core" "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
    }
    for _ in $(seq "$runs"); do
        t+=("$(ms /bin/true)")
        h+=("$(ms "$player" --help)")
        m+=("$(ms "$player" --headless --seed 1 --settings /dev/null --script "$menu_script")")
    done
    for list in "${t[*]}" "${h[*]}" "${m[*]}"; do
        printf '%s\n' $list | sort -n | awk '{a[NR]=$1} END {printf "%.1f ", a[int((NR+1)/2)]/1000}'
    done
}

read -r true_ms help_ms menu_ms <<<"$(startup_ms)"
echo "| what | figure |"
echo "|---|---|"
echo "| /bin/true, bare --help, start to first menu frame, wall (medians of $runs, interleaved) | $true_ms / $help_ms / $menu_ms ms ($(awk -v a="$menu_ms" -v b="$true_ms" 'BEGIN {printf "%.1f", a-b}') ms after /bin/true) |"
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
