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
# A private copy of this machine's own Debian sources, in the form it has them and in the other
# one, asks for the same source indices both ways.
deb822_to_classic() { # one-line entries from deb822 stanzas (Types, URIs, Suites, Components, Signed-By)
  awk 'function flush() { if (types != "") { n = split(uris, u, " "); m = split(suites, s, " ");
         for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print "deb" opts " " u[i] " " s[j] " " comps }
         types = uris = suites = comps = opts = "" }
       /^[[:space:]]*$/ { flush(); next }
       /^#/ { next }
       /^Types:/ { types = $0; sub(/^Types:[[:space:]]*/, "", types); next }
       /^URIs:/ { uris = $0; sub(/^URIs:[[:space:]]*/, "", uris); next }
       /^Suites:/ { suites = $0; sub(/^Suites:[[:space:]]*/, "", suites); next }
       /^Components:/ { comps = $0; sub(/^Components:[[:space:]]*/, "", comps); next }
       /^Signed-By:/ { v = $0; sub(/^Signed-By:[[:space:]]*/, "", v); opts = " [signed-by=" v "]"; next }
       END { flush() }' "$1"
}
classic_to_deb822() { # deb822 stanzas from one-line "deb [options] URI suite components" entries
  awk '/^[[:space:]]*deb[[:space:]]/ { sub(/^[[:space:]]*deb[[:space:]]+/, ""); opts = "";
         if ($0 ~ /^\[/) { opts = substr($0, 2, index($0, "]") - 2); sub(/^\[[^]]*\][[:space:]]*/, "") }
         if ($1 ~ /^cdrom:/) next
         print "Types: deb"; print "URIs: " $1; print "Suites: " $2; comps = $3
         for (i = 4; i <= NF; i++) comps = comps " " $i
         print "Components: " comps
         if (opts ~ /signed-by=/) { v = opts; sub(/.*signed-by=/, "", v); sub(/[[:space:]].*/, "", v); print "Signed-By: " v }
         print "" }' "$1"
}
if [ -f /etc/apt/sources.list.d/debian.sources ] || [ -f /etc/apt/sources.list ]; then
  mkdir -p "$scratch/machine/sources.list.d" "$scratch/other/sources.list.d"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$scratch/machine/sources.list.d/"
    deb822_to_classic /etc/apt/sources.list.d/debian.sources >>"$scratch/other/sources.list"
  fi
  if [ -f /etc/apt/sources.list ]; then
    cp /etc/apt/sources.list "$scratch/machine/"
    classic_to_deb822 /etc/apt/sources.list >>"$scratch/other/sources.list.d/debian.sources"
  fi
  machine=$(sources_of machine)
  [ -n "$machine" ] || { echo "this machine's sources ask for no source index"; exit 1; }
  other=$(sources_of other)
  [ "$machine" = "$other" ] || { printf 'this machine'"'"'s sources ask for:\n%s\nconverted, for:\n%s\n' "$machine" "$other"; exit 1; }
fi
# Neither form: a clear failure, not an empty source list.
mkdir -p "$scratch/none/sources.list.d"
if VROOMLY_APT_ETC="$scratch/none" VROOMLY_WEB_CACHE="$scratch/cache-none" bash "$web_deps" --print-source-uris \
  >/dev/null 2>"$scratch/none.err"; then
  echo "no sources, yet web-deps went on"
  exit 1
fi
grep -q 'no Debian sources' "$scratch/none.err"
echo "web-deps reads both source list forms"
