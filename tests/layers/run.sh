#!/usr/bin/env bash
# tools/check_layers.py over a small tree with an upward include planted: it must name exactly the
# offending lines and fail, and pass the real src/.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(python3 "$root/tools/check_layers.py" "$root/tests/fixtures/layers")
status=$?
expected="extras/: a folder that layers.txt does not list
core/upward.hpp:2: core includes menus/menu.hpp, from menus above it
core/window.cpp:1: core includes <SDL.h>; only backends/sdl and app use SDL
menus/menu.hpp:3: menus includes extras/thing.hpp, in a folder layers.txt does not list"
if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "check_layers.py on the planted tree: status $status (want 1), output:"
  echo "$out"
  echo "--- wanted:"
  echo "$expected"
  exit 1
fi
python3 "$root/tools/check_layers.py" "$root/src"
