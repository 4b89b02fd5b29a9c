#!/usr/bin/env bash
# Checks the package tools/package.sh made: its menu entries, metainfo and manual page, and the
# player it installs (with no --content or --game) plays the installed taxi demo to its end and
# opens its window from each menu entry's command, the child lock's included.
# The package goes into a scratch root, never into this machine's /: by default unpacked
# (dpkg-deb -x); with INSTALL=1 (CI) installed there by dpkg --root, its dependencies checked
# against this machine's packages (apt-get's simulation), and after the checks purged, failing
# on anything of it left behind. The player's settings stay in the (scratch) home, as they should.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(ls build/vroomly_*_amd64.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

root="$scratch/root"
if [ "${INSTALL:-}" = "1" ]; then
  echo "== dependencies"
  # Only a simulation: it says what installing would take, and fails if something is missing.
  apt-get install -s -qq "./$deb" >"$scratch/apt.txt" || { cat "$scratch/apt.txt"; exit 1; }
  echo "== install into $root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  # The root has no other package: its dependencies are this machine's, checked above.
  dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb" >"$scratch/dpkg.txt" 2>&1 ||
    { cat "$scratch/dpkg.txt"; exit 1; }
  dpkg --root="$root" -s vroomly | grep -qx 'Status: install ok installed'
else
  dpkg-deb -x "$deb" "$root"
fi
player="$root/usr/games/vroomly"
apps="$root/usr/share/applications"
echo "== menu entries, metainfo and manual page"
desktop-file-validate "$apps/org.vroomly.Vroomly.desktop" "$apps/org.vroomly.Vroomly.ChildLock.desktop"
# The metainfo, and with it the menu entry and icons it names, as a software centre reads them.
appstreamcli validate-tree --no-net "$root"
for size in 16 24 32 48 64 128 256 512; do
  test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.vroomly.Vroomly.png"
done
grep -qx 'Categories=Game;KidsGame;' "$apps/org.vroomly.Vroomly.desktop"
man_warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/vroomly.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "$man_warnings"; exit 1; }
MANWIDTH=80 man -l "$root/usr/share/man/man6/vroomly.6.gz" | grep -q 'EXIT STATUS'

home="$scratch/home"
mkdir -p "$home"
echo "== the installed taxi demo"
HOME="$home" XDG_DATA_HOME="" "$player" --headless --seed 1 --events "$scratch/taxi.jsonl" \
  --script "$root/usr/share/vroomly/demo/taxi.script" 2>"$scratch/taxi.err" ||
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
  echo "== purge"
  dpkg --root="$root" --force-not-root --log=/dev/null --purge vroomly >/dev/null
  left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
  [ -z "$left" ] || { echo "left behind:"; echo "$left"; exit 1; }
fi
echo "package checks passed: $deb"
