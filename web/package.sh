#!/usr/bin/env bash
# Packs the content for the page, after the module is linked: bash web/package.sh SITE CONTENT FONT
#   - effects travel as Ogg Vorbis (quality 3), encoded here from the WAV files and kept under
#     the WAV's name with .ogg (the page's file lookup takes a .ogg for a .wav asked for);
#   - "menu.data" holds what the menu needs (its pictures and effects, every scene file, the
#     shared layers, the fonts, the goodnight scene's pictures) and comes first; "levels.data" holds the rest and comes after
#     the menu shows;
#   - the font is cut to the letters the game's languages write (Latin, Cyrillic, punctuation):
#     46 KB compressed instead of 354 (Debian's fonttools);
#   - sw.js, the service worker, lists every file of the site under a cache named by a hash of
#     them all, so a new build is a new cache.
set -euo pipefail
site=$1 content=$2 font=$3
stage=$(dirname "$site")/content-web
packager=/usr/share/emscripten/tools/file_packager.py

# The content as the page takes it, brought up to date file by file.
mkdir -p "$stage"
(cd "$content" && find . -type f ! -name '*.script') | while read -r f; do
  src=$content/$f
  case "$f" in
    *.wav) dst=$stage/${f%.wav}.ogg ;;
    *) dst=$stage/$f ;;
  esac
  [ "$dst" -nt "$src" ] && continue
  mkdir -p "$(dirname "$dst")"
  case "$f" in
    *.wav) oggenc -Q -q 3 -o "$dst" "$src" ;;
    *) cp "$src" "$dst" ;;
  esac
done
# Files gone from the content go from the stage too.
(cd "$stage" && find . -type f ! -path './font/*') | while read -r f; do
  base=${f%.ogg}
  [ -e "$content/$f" ] || [ -e "$content/$base.wav" ] || rm -f "$stage/$f"
done

# The font at the path the page asks for, holding only the letters the game writes.
cut=$stage/font/$(basename "$font")
if [ ! "$cut" -nt "$font" ]; then
  mkdir -p "$(dirname "$cut")"
  pyftsubset "$font" --unicodes="U+0020-007E,U+00A0-017F,U+0400-04FF,U+2010-206F,U+20AC,U+2116" \
    --output-file="$cut" 2>/dev/null
fi

# What the menu needs first; everything else is the levels'.
menu=() levels=()
# The goodnight scene's pictures, wherever they live (it borrows the levels' cars).
goodnight=$(grep -o '"[^"]*\.png"' "$content/res/GoodnightScene.json" | tr -d '"' | sed 's|^|res/|' | sort -u)
while read -r f; do
  f=${f#./}
  if grep -qxF "$f" <<<"$goodnight"; then
    menu+=("$f")
    continue
  fi
  case "$f" in
    res/MenuScene/*.mp3 | res/Goodnight/*.mp3) levels+=("$f") ;;
    # A day already used up opens on the goodnight scene, in any of the game's languages.
    res/Goodnight/* | res/Fonts/* | \
      res/MenuScene/* | res/Shared/* | res/Baloons/* | res/GameMenuLayer/* | res/SunCloudLayer/* | res/Sounds/*.ogg | \
      res/*.json | res/*.plist)
      menu+=("$f") ;;
    *) levels+=("$f") ;;
  esac
done < <(cd "$stage" && find . -type f ! -path './font/*' | sort)

# Each package file is "path on this machine@path in the page".
pack() {
  local name=$1
  shift
  (cd "$stage" && python3 "$packager" "$site/$name.data" --no-node --js-output="$site/$name.js" --preload "$@") \
    >/dev/null
}
specs=()
for f in "${menu[@]}"; do specs+=("$f@/content/$f"); done
pack menu "${specs[@]}" "font/$(basename "$font")@$font"
specs=()
for f in "${levels[@]}"; do specs+=("$f@/content/$f"); done
pack levels "${specs[@]}"

# The big files also as brotli at its best (a quarter smaller than gzip; slow to make, so made
# here once, not by the server): SITE/x.br beside SITE/x, sent for x to a browser that takes it.
node -e '
const { brotliCompressSync, constants } = require("node:zlib");
const { readFileSync, statSync, writeFileSync, existsSync } = require("node:fs");
for (const file of process.argv.slice(1)) {
  if (existsSync(file + ".br") && statSync(file + ".br").mtimeMs >= statSync(file).mtimeMs) continue;
  const body = readFileSync(file);
  writeFileSync(file + ".br", brotliCompressSync(body, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }));
}' "$site"/*.wasm "$site"/*.data "$site"/vroomly.js "$site"/menu.js "$site"/levels.js

# The service worker: every file of the site, and a cache version that changes with any of them.
files=$(cd "$site" && find . -type f ! -name sw.js ! -name '*.br' | sed 's|^\./||' | sort)
version=$(cd "$site" && echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)
{
  echo "// Made by web/package.sh: the files of this build, kept for play without a network."
  echo "const VERSION = \"vroomly-$version\";"
  echo "const FILES = ["
  echo "$files" | sed 's|.*|  "&",|'
  echo "];"
  cat "$(dirname "$0")/offline.js"
} >"$site/sw.js"
echo "$version"
