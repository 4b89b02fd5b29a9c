#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing. Safe to run again.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  nlohmann-json3-dev libchipmunk-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core openjdk-17-jdk-headless xvfb xauth openbox fluxbox wmctrl xdotool x11-utils clang-format clang libclang-rt-dev
  dpkg-dev file desktop-file-utils appstream fontconfig)
# The Debian package (tools/package.sh): its build, its checks and its manual page.
packages+=(debhelper lintian man-db)
# The texts' check measures them and reads the fonts' glyph tables (tools/check_texts.py).
packages+=(python3-pil python3-fonttools)
# Reads inside the uninstrumented physics library show only under valgrind (the memcheck test).
packages+=(valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
