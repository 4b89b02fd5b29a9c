#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2 and its image, mixer and ttf parts, FreeType,
# Chipmunk2D, pugixml) for WebAssembly from Debian's own source packages, into a cache outside
# the clone. Rebuilds only when a source version changes. Prints the prefix on its last line.
# With --print-source-uris it only writes its source lists and prints what apt would fetch.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs

cache=${VROOMLY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vroomly-web}
# The machine's Debian sources, as source lists of our own, so its package lists stay as they
# are: the deb822 debian.sources, the classic sources.list, or both (VROOMLY_APT_ETC: another
# copy of /etc/apt to read).
apt_etc=${VROOMLY_APT_ETC:-/etc/apt}
apt_dir=$cache/apt
write_source_lists() {
  rm -rf "$apt_dir/sources.list.d"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d"
  : >"$apt_dir/empty.list"
  if [ -f "$apt_etc/sources.list.d/debian.sources" ]; then
    sed -E 's/^Types:[[:space:]]+deb[[:space:]]*$/Types: deb-src/' "$apt_etc/sources.list.d/debian.sources" \
      >"$apt_dir/sources.list.d/debian-src.sources"
  fi
  if [ -f "$apt_etc/sources.list" ]; then
    sed -nE 's/^[[:space:]]*deb([[:space:]]+)/deb-src\1/p' "$apt_etc/sources.list" | grep -v ' cdrom:' \
      >"$apt_dir/sources.list.d/debian-src.list" || true
  fi
  if [ ! -s "$apt_dir/sources.list.d/debian-src.sources" ] && [ ! -s "$apt_dir/sources.list.d/debian-src.list" ]; then
    echo "no Debian sources in $apt_etc/sources.list.d/debian.sources or $apt_etc/sources.list" >&2
    exit 1
  fi
}
apt_opts=(-o Dir::Etc::sourcelist="$apt_dir/empty.list" -o Dir::Etc::sourceparts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists")
# The sandbox user cannot write into a root-owned cache; root downloads itself.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
if [ "${1:-}" = "--print-source-uris" ]; then
  mkdir -p "$cache"
  write_source_lists
  apt-get "${apt_opts[@]}" --print-uris update
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
need=()
for p in emscripten cmake ninja-build nlohmann-json3-dev dpkg-dev fonts-dejavu-core; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >&2
fi

mkdir -p "$cache"
write_source_lists
if [ -z "$(ls "$apt_dir/lists" 2>/dev/null | grep -v partial)" ] || [ -n "${VROOMLY_WEB_REFRESH:-}" ]; then
  apt-get "${apt_opts[@]}" update -qq >&2
fi

sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype chipmunk pugixml)
key="emcc-$(dpkg-query -W -f='${Version}' emscripten)"
for s in "${sources[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$s" | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { echo "no source package $s" >&2; exit 1; }
  key="$key $s-$v"
done
# One folder per set of versions (and per version of this script's build steps).
recipe=3
id=$(echo "$key recipe-$recipe" | sha1sum | cut -c1-12)
prefix=$cache/$id
# nlohmann-json is header-only: its headers and CMake files from the Debian package, not all
# of /usr/include, whose headers are the desktop's.
json_headers() {
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  # Copied again only when the package changed: a fresh copy would rebuild everything that includes them.
  if ! diff -rq /usr/include/nlohmann "$prefix/include/nlohmann" >/dev/null 2>&1 ||
    ! diff -rq /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json" >/dev/null 2>&1; then
    rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
    cp -r /usr/include/nlohmann "$prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  fi
}
if [ -f "$prefix/.done" ]; then
  json_headers
  echo "$prefix"
  exit 0
fi
echo "Building the web libraries into $prefix ($key)" >&2
rm -rf "$prefix" "$cache/src-$id"
src=$cache/src-$id
mkdir -p "$src" "$prefix"
cd "$src"
for s in "${sources[@]}"; do
  apt-get "${apt_opts[@]}" source --download-only -qq "$s" >&2
done
for d in *.dsc; do dpkg-source --no-check -x "$d" >/dev/null; done

jobs=${VROOMLY_WEB_JOBS:-4}
cm() { # folder, extra options
  local dir=$1; shift
  emcmake cmake -S "$dir" -B "$dir/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$dir/build-wasm" -j"$jobs" >&2
  cmake --install "$dir/build-wasm" >&2
}
dir_of() { find . -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

cm "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
cm "$(dir_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cm "$(dir_of chipmunk)" -DBUILD_DEMOS=OFF -DBUILD_SHARED=OFF -DBUILD_STATIC=ON -DINSTALL_STATIC=ON \
  -DCMAKE_C_FLAGS="-DNDEBUG"
cm "$(dir_of pugixml)" -DPUGIXML_BUILD_TESTS=OFF
cm "$(dir_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF
cm "$(dir_of libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF
cm "$(dir_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

json_headers
echo "$key" >"$prefix/versions.txt"
touch "$prefix/.done"
rm -rf "$src"
echo "$prefix"
