#!/usr/bin/env bash
# Builds the Debian package of the committed HEAD twice, in two fresh clones at paths of
# different lengths (under build/reproducible/), and fails unless the two .deb files are the
# same bytes; on a difference it names the files inside that differ. Takes two package builds.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build/reproducible
rm -rf "$out"
mkdir -p "$out"
commit=$(git rev-parse HEAD)
debs=()
for dir in a "second-clone-at-a-longer-path"; do
  git clone -q --no-hardlinks "$PWD" "$out/$dir"
  git -C "$out/$dir" checkout -q "$commit"
  echo "== building $commit in $out/$dir"
  bash "$out/$dir/tools/package.sh" >"$out/$dir.log" 2>&1 || { tail -n 20 "$out/$dir.log"; exit 1; }
  debs+=("$(ls "$out/$dir"/build/vroomly_*.deb)")
done
sha256sum "${debs[@]}"
if ! cmp -s "${debs[0]}" "${debs[1]}"; then
  mkdir -p "$out/x0" "$out/x1"
  dpkg-deb -R "${debs[0]}" "$out/x0"
  dpkg-deb -R "${debs[1]}" "$out/x1"
  diff -rq "$out/x0" "$out/x1" || true
  echo "the two builds differ"
  exit 1
fi
echo "the two builds of $commit are the same bytes"
