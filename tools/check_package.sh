#!/usr/bin/env bash
# Checks the package tools/package.sh made: its menu entries and metainfo validate, and the
# player it installs (with no --content or --game) plays the installed taxi demo to its end
# and opens its window from each menu entry's command, the child lock's included.
# By default the package is unpacked into a scratch root. INSTALL=1 (CI, on a machine of its
# own) installs it with dpkg -i instead, and after the checks removes it and fails on anything
# of it left behind; the player's settings stay in the user's home, as they should.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(ls build/release/vroomly_*_amd64.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# The files are checked as unpacked; the player runs from wherever the package went.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
installed=$root
if [ "${INSTALL:-}" = "1" ]; then
  "${sudo_cmd[@]}" dpkg -i "$deb"
  installed=""
fi
player="$installed/usr/bin/vroomly"
apps="$root/usr/share/applications"
echo "== menu entries and metainfo"
desktop-file-validate "$apps/org.vroomly.Vroomly.desktop" "$apps/org.vroomly.Vroomly.ChildLock.desktop"
# The metainfo, and with it the menu entry and icons it names, as a software centre reads them.
appstreamcli validate-tree --no-net "$root"
for size in 16 24 32 48 64 128 256 512; do
  test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.vroomly.Vroomly.png"
done
grep -qx 'Categories=Game;KidsGame;' "$apps/org.vroomly.Vroomly.desktop"

home="$scratch/home"
mkdir -p "$home"
echo "== the installed taxi demo"
HOME="$home" XDG_DATA_HOME="" "$player" --headless --seed 1 --events "$scratch/taxi.jsonl" \
  --script "$installed/usr/share/vroomly/demo/taxi.script" 2>"$scratch/taxi.err" ||
  { tail -n 20 "$scratch/taxi.err"; exit 1; }
grep -q '"name":"BalloonsEnd"' "$scratch/taxi.jsonl" || { echo "the taxi demo did not reach its end"; exit 1; }
test -f "$home/.local/share/vroomly/settings.json"

# Each entry's command as the menu runs it, on SDL's off-screen driver, for two seconds.
run_entry() {
  local file=$1 entry=$2 command
  command=$(sed -n "/^\[$entry\]/,/^\[/p" "$file" | sed -n 's/^Exec=//p' | head -n 1)
  [ "${command%% *}" = "vroomly" ] || { echo "$file [$entry] runs '$command'"; exit 1; }
  echo "== $entry: $command"
  # shellcheck disable=SC2086
  HOME="$home" XDG_DATA_HOME="" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$player" ${command#vroomly} --seconds 2 2>"$scratch/entry.err" || { tail -n 20 "$scratch/entry.err"; exit 1; }
}
run_entry "$apps/org.vroomly.Vroomly.desktop" "Desktop Entry"
run_entry "$apps/org.vroomly.Vroomly.desktop" "Desktop Action ChildLock"
run_entry "$apps/org.vroomly.Vroomly.ChildLock.desktop" "Desktop Entry"
grep -q '^Exec=vroomly --kiosk$' "$apps/org.vroomly.Vroomly.ChildLock.desktop"
grep -qx 'Name=Vroomly (child lock)' "$apps/org.vroomly.Vroomly.ChildLock.desktop"

if [ "${INSTALL:-}" = "1" ]; then
  echo "== uninstall"
  "${sudo_cmd[@]}" dpkg --purge vroomly
  left=0
  while read -r path; do
    path=${path#.}
    case "$path" in /usr/bin/vroomly | /usr/lib/vroomly* | /usr/share/vroomly* | */org.vroomly.Vroomly*)
      if [ -e "$path" ]; then echo "left behind: $path"; left=1; fi ;;
    esac
  done < <(dpkg-deb -c "$deb" | awk '{print $6}')
  [ "$left" -eq 0 ]
fi
echo "package checks passed: $deb"
