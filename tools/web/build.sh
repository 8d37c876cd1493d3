#!/usr/bin/env bash
# Builds the browser version (WebAssembly) into build-web/, or the folder given: the libraries
# from the cache (tools/web/libs.sh), then the game through the "web" CMake preset.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build-web}
export NODE_PATH=/usr/share/nodejs
export SCRUB_WEB_LIBS
SCRUB_WEB_LIBS=$(tools/web/libs.sh)
mkdir -p "$dir"
exec 9>"$dir/.build-lock"
flock 9
cmake --preset web -B "$dir" >/dev/null
cmake --build "$dir" -j"${SCRUB_JOBS:-8}" --target scrubtopia scrubtopia_offline
