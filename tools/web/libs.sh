#!/usr/bin/env bash
# Builds SDL2, SDL2_image (SVG through its own nanosvg), SDL2_ttf with freetype and SDL2_mixer (Ogg
# Vorbis through its own stb_vorbis) for WebAssembly from Debian's source packages, once, into a
# cache folder keyed by their versions.
# Prints the folder (an install prefix) on stdout; everything else goes to stderr.
set -euo pipefail
trap '[ $? -eq 0 ] || echo "tools/web/libs.sh: could not build the web libraries (the reason above); only the browser build and its test need them" >&2' EXIT
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=/usr/share/nodejs   # node from outside Debian does not search Debian's module folder

# Source package versions of Debian 12; change one and the cache key changes with it.
sources=(libsdl2=2.26.5+dfsg-1 libsdl2-image=2.6.3+dfsg-1 libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2 freetype=2.12.1+dfsg-5+deb12u4)
recipe=3   # bump when the build steps below change
emver=$(dpkg-query -W -f='${Version}' emscripten)
key="em${emver}"
for s in "${sources[@]}"; do key+="_${s%%=*}-${s#*=}"; done
key=$(printf '%s-r%s' "$key" "$recipe" | tr -c 'A-Za-z0-9._\n-' '_')
cache=${SCRUB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/scrubtopia-web}
out=$cache/$key
# Built before: no need to wait for a build of other versions that holds the lock.
if [ -f "$out/.done" ]; then echo "$out"; exit 0; fi
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$out/.done" ]; then echo "$out"; exit 0; fi

echo "Building the web libraries once into $out (a few minutes)" >&2
work=$cache/work-$key
rm -rf "$work" "$out"
mkdir -p "$work/src" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$out"
{
  # A private source list, so the system's apt set-up stays as it is.
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  printf 'deb-src %s bookworm main\ndeb-src %s bookworm-updates main\n' "$mirror" "$mirror" > "$work/apt/sources.list"
  printf 'Dir::Etc::SourceList "%s";\nDir::Etc::SourceParts "%s";\nDir::State::Lists "%s";\nDir::Cache "%s";\n' \
    "$work/apt/sources.list" "$work/apt/none" "$work/apt/lists" "$work/apt/cache" > "$work/apt/apt.conf"
  export APT_CONFIG=$work/apt/apt.conf
  apt-get update -qq
  (cd "$work/src" && apt-get source -qq "${sources[@]}")

  P=$out
  common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$P" "-DCMAKE_PREFIX_PATH=$P" "-DCMAKE_FIND_ROOT_PATH=$P"
    -DBUILD_SHARED_LIBS=OFF)
  jobs=${SCRUB_JOBS:-8}
  build() {
    local name=$1 dir s; shift
    for s in "${sources[@]}"; do [ "${s%%=*}" = "$name" ] && break; done
    dir=$work/src/$name-$(v=${s#*=}; echo "${v%-*}")   # the unpacked folder has the upstream version
    [ -d "$dir" ] || { echo "no unpacked source for $name at $dir" >&2; exit 1; }
    mkdir -p "$work/b/$name"
    (cd "$work/b/$name" && emcmake cmake "$dir" "${common[@]}" "$@" && emmake make -j"$jobs" && make install)
  }
  build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
  build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
  build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF

  # The game finds the add-ons through pkg-config, and nlohmann_json inside the prefix (a wasm
  # build never looks in /usr/include).
  mkdir -p "$P/lib/pkgconfig"
  for m in SDL2_image SDL2_ttf SDL2_mixer; do
    extra=; [ $m = SDL2_ttf ] && extra=-lfreetype
    printf 'prefix=${pcfiledir}/../..\nName: %s\nDescription: %s for WebAssembly\nVersion: 2\nRequires: sdl2\nLibs: -L${prefix}/lib -l%s %s\nCflags: -I${prefix}/include/SDL2\n' \
      $m $m $m "$extra" > "$P/lib/pkgconfig/$m.pc"
  done
  cp -r /usr/include/nlohmann "$P/include/"
  mkdir -p "$P/share/cmake" && cp -r /usr/share/cmake/nlohmann_json "$P/share/cmake/"
  printf '%s\n' "${sources[@]}" "emscripten=$emver" > "$P/versions.txt"
} >&2
rm -rf "$work"
touch "$out/.done"
echo "$out"
