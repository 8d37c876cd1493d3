#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
set -euo pipefail
packages=(g++ cmake make pkg-config python3 libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev)
web=(emscripten chromium dpkg-dev vorbis-tools)   # the browser build (its clips in Ogg) and its test (tools/web)
case "${1:-}" in
  # clang and its runtime libraries (libFuzzer) build the fuzz targets of tests/fuzz; clang-format
  # checks the code's layout (tools/check_format.sh).
  # desktop-file-utils and appstream validate the desktop install; dpkg-dev and file make its .deb.
  # xdotool moves the window under the virtual X server and xwd (x11-apps) reads back what it shows.
  # fluidsynth and its General MIDI soundfont render the music from its scores (tools/gen_music.py),
  # which tests/tools/generated.sh checks.
  --test) packages+=(xvfb xauth xdotool x11-apps clang clang-format libclang-rt-dev desktop-file-utils appstream dpkg-dev file
    fluidsynth fluid-soundfont-gm "${web[@]}")
    command -v npm >/dev/null || packages+=(npm) ;;
  --web) packages+=("${web[@]}") ;;
esac
missing=()
for p in "${packages[@]}"; do
  case " ${missing[*]} " in *" $p "*) continue ;; esac   # named by two sets
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
# Without root, and without a sudo that works, say what to run as root instead.
as_root() {
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "$1. As root, run:" >&2
  echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  echo "then run this again." >&2
  exit 1
}
root=$([ "$(id -u)" -eq 0 ] && echo yes || true)
[ -n "$root" ] || command -v sudo >/dev/null || as_root "Installing them needs root, and there is no sudo"
run() {
  if [ -n "$root" ]; then "$@"; else sudo "$@" || as_root "Installing them with sudo failed (above)"; fi
}
echo "Installing: ${missing[*]}"
run apt-get update -qq
run env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
