#!/usr/bin/env bash
# Whole-process figures of the release player, on one pinned core: start to the first menu
# frame next to /bin/true and the bare --help (taken in turn), and the peak RSS of each bundled playthrough (content/demo,
# one process each: from the menu through the level into the next one), as the runner plays
# it (nothing drawn) and drawn (a frame drawn after every wait, as a window would: the
# pictures decoded).
# Usage: bash bench/process.sh [runs] (after cmake --build build/release)
# VROOMLY_BENCH_CORE picks the core (default: the last one this process may use; "none" pins
# nothing). A core that does not exist stops the script with a message before anything runs.
set -euo pipefail
cd "$(dirname "$0")/.."
player=${VROOMLY_BENCH_PLAYER:-build/release/player/vroomly}
runs=${1:-30}
core=${VROOMLY_BENCH_CORE:-$(($(nproc) - 1))}
if [ "$core" = none ]; then
    pin=()
else
    pin=(taskset -c "$core")
    if ! "${pin[@]}" true 2>/dev/null; then
        echo "bench/process.sh: cannot pin to core '$core' (this machine has cores 0-$(($(nproc) - 1)));" \
            "set VROOMLY_BENCH_CORE to one of them or to none" >&2
        exit 2
    fi
fi
[ -x "$player" ] || { echo "bench/process.sh: $player not built (cmake --build build/release)" >&2; exit 2; }
work=$(mktemp -d)
menu_script=$work/menu.script
drawn=$work/drawn
mkdir "$drawn"
# Settings of the bench's own: the player writes them as a game would.
settings=$work/settings.json
trap 'rm -rf "$work"' EXIT
printf "wait-scene MenuScene 5\nwait 0.017\n" >"$menu_script"

# Wall times in milliseconds, taken in turn in one loop so load on the machine hits each alike:
# the bare /bin/true, the bare --help and start to the first menu frame; prints the medians.
startup_ms() {
    local t=() h=() m=()
    ms() {
        local start end
        start=$(date +%s%N)
        "${pin[@]}" "$@" >/dev/null 2>&1 || {
            echo "bench/process.sh: '$*' failed" >&2
            return 1
        }
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
    }
    for _ in $(seq "$runs"); do
        t+=("$(ms /bin/true)") || return 1
        h+=("$(ms "$player" --help)") || return 1
        m+=("$(ms "$player" --headless --seed 1 --settings "$settings" --script "$menu_script")") || return 1
    done
    for list in "${t[*]}" "${h[*]}" "${m[*]}"; do
        printf '%s\n' $list | sort -n | awk '{a[NR]=$1} END {printf "%.1f ", a[int((NR+1)/2)]/1000}'
    done
}

times=$(startup_ms) || exit 1
read -r true_ms help_ms menu_ms <<<"$times"
echo "| what | figure |"
echo "|---|---|"
echo "| /bin/true, bare --help, start to first menu frame, wall (medians of $runs, interleaved) | $true_ms / $help_ms / $menu_ms ms ($(awk -v a="$menu_ms" -v b="$true_ms" 'BEGIN {printf "%.1f", a-b}') ms after /bin/true) |"
# Peak RSS in MiB of the player on a script; extra arguments go to the player.
peak_mib() {
    local script=$1
    shift
    local out
    if ! out=$("${pin[@]}" /usr/bin/time -f %M "$player" --headless --seed 1 --settings "$settings" --script "$script" \
        "$@" 2>&1 >/dev/null); then
        echo "bench/process.sh: the player failed on $script: $(tail -n 3 <<<"$out")" >&2
        return 1
    fi
    tail -n 1 <<<"$out" | awk '{printf "%.1f", $1/1024}'
}

for demo in content/demo/*.script; do
    name=$(basename "$demo" .script)
    grep -v '^screenshot' "$demo" >"$drawn/$name.bare.script"
    awk '!/^screenshot/ {print} /^wait/ {n++; print "screenshot " n ".png"}' "$demo" >"$drawn/$name.script"
    bare=$(peak_mib "$drawn/$name.bare.script") || exit 1
    shown=$(peak_mib "$drawn/$name.script" --screenshots "$drawn") || exit 1
    echo "| peak RSS, $name playthrough, nothing drawn / drawn | $bare / $shown MiB |"
done
