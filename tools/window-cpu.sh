#!/usr/bin/env bash
# What the window costs when a level is left untouched: on a virtual X server at 2400x1080,
# each level is opened from the menu by clicks, left to settle, then measured for 30 s (the
# process's CPU time over that span, and the frames the window drew), with the peak memory of
# the whole run, beside a bare SDL renderer window of the same size drawing one picture
# (tools/bare-window.c, built here).
#   tools/window-cpu.sh [PLAYER] [SECONDS]      (default: build/release/player/vroomly, 30)
#   LEVELS="taxi jam" tools/window-cpu.sh       (some levels only)
# Prints: level, CPU % of one core, frames drawn (the difference of two runs, so a frame or two
# either way), peak resident memory (MiB), and, from the same span played headless by
# build/release/tools/vroomly-idle-pixels when it is built, the frames whose pixels changed.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ -z "${WINDOW_CPU_INSIDE:-}" ]; then
  export WINDOW_CPU_INSIDE=1
  exec xvfb-run -a -s "-screen 0 2400x1080x24" bash "$0" "$@"
fi
player=${1:-build/release/player/vroomly}
seconds=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
# Design points of the menu's buttons at this size (read headless: "read BtnPlay"), to pixels.
scale=$(awk 'BEGIN { print 1080 / 640 }')
pixel() { awk -v x="$1" -v y="$2" -v s="$scale" 'BEGIN { printf "%d %d", x * s, (640 - y) * s }'; }
read -r play_x play_y < <(pixel 711.111 78)
read -r right_x right_y < <(pixel 1332.222 350)
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_mib() { awk '/^VmHWM:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
# shellcheck disable=SC2046
gcc -O2 tools/bare-window.c -o "$work/bare-window" $(pkg-config --cflags --libs sdl2 SDL2_image) || exit 1
printf "%-14s %6s %8s %9s %8s\n" level "CPU %" drawn "peak MiB" changed
"$work/bare-window" 2400 1080 content/res/TaxiScene/airport_bg.png $((seconds + 10)) &
bare=$!
sleep 5
before=$(cpu_ticks "$bare")
sleep "$seconds"
awk -v c="$(($(cpu_ticks "$bare") - before))" -v t="$ticks" -v s="$seconds" -v m="$(peak_mib "$bare")" \
  'BEGIN { printf "%-14s %6.1f %8s %9s %8s  a bare SDL window, one picture\n", "bare", c / t / s * 100, 1, m, "-" }'
kill "$bare" 2>/dev/null
wait "$bare" 2>/dev/null
# Level, menu pages to the right of the first.
# Opens the level and leaves it; after `idle` more seconds, stops the player. Sets drawn (frames
# drawn in the whole run) and cpu (CPU ticks of the last `measure` seconds).
play() {
  local level=$1 pages=$2 idle=$3 measure=$4
  rm -f "$work/settings.json" "$work/$level.jsonl"
  "$player" --size 2400x1080 --settings "$work/settings.json" --events "$work/$level.jsonl" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  if [ "$pages" -ge 0 ]; then
    for _ in $(seq "$pages"); do xdotool mousemove "$right_x" "$right_y" click 1; sleep 1.2; done
    xdotool mousemove "$play_x" "$play_y" click 1
  fi
  sleep $((idle - measure))
  local before
  before=$(cpu_ticks "$pid")
  sleep "$measure"
  cpu=$(($(cpu_ticks "$pid") - before))
  peak=$(peak_mib "$pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  drawn=$(grep -o 'window: [0-9]* frames drawn' "$work/$level.jsonl" | grep -o '[0-9]*' | tail -1)
  scene=$(grep -o '"type":"scene","name":"[A-Za-z]*"' "$work/$level.jsonl" | tail -1 | sed 's/.*"name"://')
}
# Level, menu pages to the right of the first (-1: the menu itself).
idle_pixels=$(dirname "$player")/../tools/vroomly-idle-pixels
for entry in menu:-1 taxi:0 fire:1 demolition:2 construction:3 icecream:4 jam:5 christmas:6; do
  level=${entry%%:*} pages=${entry##*:}
  [ -n "${LEVELS:-}" ] && [[ " $LEVELS " != *" $level "* ]] && continue
  changed=-
  if [ -x "$idle_pixels" ] && [ -f "content/demo/$level.script" ]; then
    changed=$("$idle_pixels" "content/demo/$level.script" 15 "$seconds" 2400x1080 2>/dev/null | grep -o 'pixels changed in [0-9]*' | grep -o '[0-9]*$')
  fi
  # The level's opening (the van driving in, the plane landing) is not idle: 15 s first.
  play "$level" "$pages" 15 1
  settled=${drawn:-0}
  play "$level" "$pages" $((15 + seconds)) "$seconds"
  awk -v l="$level" -v c="$cpu" -v t="$ticks" -v s="$seconds" -v d="$((${drawn:-0} - settled))" -v sc="$scene" \
    -v m="$peak" -v p="${changed:--}" 'BEGIN { printf "%-14s %6.1f %8s %9s %8s  %s\n", l, c / t / s * 100, d, m, p, sc }'
done
