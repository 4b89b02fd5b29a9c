#!/usr/bin/env bash
# tools/web-deps.sh finds the Debian sources in a private copy of the apt configuration, in the
# deb822 form (sources.list.d/debian.sources), the classic one-line form (sources.list) or both,
# and asks for the same source indices from each. Offline: apt only prints what it would fetch.
set -euo pipefail
web_deps=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb822() {
  mkdir -p "$1/sources.list.d"
  cat >"$1/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
}
classic() {
  mkdir -p "$1/sources.list.d"
  cat >"$1/sources.list" <<'LIST'
# a comment, a CD and a source line already there
deb cdrom:[Debian GNU/Linux 12]/ bookworm main
deb http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm main
  deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
LIST
}
sources_of() {
  VROOMLY_APT_ETC="$scratch/$1" VROOMLY_WEB_CACHE="$scratch/cache-$1" bash "$web_deps" --print-source-uris |
    grep -o "'[^']*/source/Sources[^']*'" | sort -u
}

deb822 "$scratch/deb822"
classic "$scratch/classic"
deb822 "$scratch/both" && classic "$scratch/both"
expected="'http://deb.debian.org/debian-security/dists/bookworm-security/main/source/Sources.xz'
'http://deb.debian.org/debian/dists/bookworm-updates/main/source/Sources.xz'
'http://deb.debian.org/debian/dists/bookworm/main/source/Sources.xz'"
for form in deb822 classic both; do
  got=$(sources_of "$form")
  [ "$got" = "$expected" ] || { printf 'the %s sources ask for:\n%s\n' "$form" "$got"; exit 1; }
done
# Neither form: a clear failure, not an empty source list.
mkdir -p "$scratch/none/sources.list.d"
if VROOMLY_APT_ETC="$scratch/none" VROOMLY_WEB_CACHE="$scratch/cache-none" bash "$web_deps" --print-source-uris \
  >/dev/null 2>"$scratch/none.err"; then
  echo "no sources, yet web-deps went on"
  exit 1
fi
grep -q 'no Debian sources' "$scratch/none.err"
echo "web-deps reads both source list forms"
