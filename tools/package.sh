#!/usr/bin/env bash
# Builds the Debian source package and the .deb from debian/, as a distribution would: in a
# copy of the files git tracks (as they are in the working tree), under build/package/, with
# dpkg-buildpackage (which builds, runs the tests that need no display, and packs). Leaves
# build/vroomly_<version>_<arch>.deb and prints its path; lintian's report is in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
out=build/package
src=$out/vroomly-$version
rm -rf "$out"
mkdir -p "$src"
git ls-files -z | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$src"
jobs=${JOBS:-$(nproc)}
(cd "$src" && dpkg-buildpackage -us -uc -j"$jobs" >../build.log 2>&1) ||
  { tail -n 40 "$out/build.log"; echo "dpkg-buildpackage failed: $out/build.log"; exit 1; }
deb=build/vroomly_${version}_${arch}.deb
cp "$out/vroomly_${version}_${arch}.deb" "$deb"
lintian --pedantic -I -E "$out/vroomly_${version}_${arch}.changes" >"$out/lintian.txt" 2>&1 || true
# Errors and warnings fail; pedantic and informational notes are listed in lintian.txt.
if grep -E '^[EW]: ' "$out/lintian.txt"; then
  echo "lintian: see $out/lintian.txt"
  exit 1
fi
echo "$deb"
