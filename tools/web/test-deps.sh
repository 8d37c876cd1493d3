#!/usr/bin/env bash
# Installs playwright-core from the npm registry once into the cache (it drives Debian's chromium;
# no browser is downloaded) and prints its node_modules folder.
set -euo pipefail
version=1.64.1
cache=${SCRUB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/scrubtopia-web}
out=$cache/node-playwright-core-$version
mkdir -p "$cache"
exec 9>"$cache/.lock-node"
flock 9
if [ ! -f "$out/node_modules/playwright-core/package.json" ]; then
  command -v npm >/dev/null || { echo "npm is missing: tools/install-deps.sh --test installs it" >&2; exit 1; }
  mkdir -p "$out"
  npm install --prefix "$out" --no-audit --no-fund --loglevel=error "playwright-core@$version" >&2
fi
echo "$out/node_modules"
