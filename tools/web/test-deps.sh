#!/usr/bin/env bash
# Installs playwright-core from the npm registry once into the cache (it drives Debian's chromium;
# no browser is downloaded) and prints its node_modules folder.
set -euo pipefail
# The last release that runs on Debian 12's own node (18.20); 1.62 and later need node 20.
version=1.61.1
node_min=18
cache=${SCRUB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/scrubtopia-web}
out=$cache/node-playwright-core-$version
fail() {
  echo "tools/web/test-deps.sh: $*" >&2
  exit 1
}
command -v node >/dev/null || fail "node is missing: tools/install-deps.sh --test installs it (Debian's nodejs)"
node_version=$(node --version)
node_version=${node_version#v}
[ "${node_version%%.*}" -ge "$node_min" ] 2>/dev/null ||
  fail "node $node_version is too old for playwright-core $version, which needs node $node_min or later: install Debian 12's nodejs (apt-get install nodejs) or a newer node"
mkdir -p "$cache"
exec 9>"$cache/.lock-node"
flock 9
if [ ! -f "$out/node_modules/playwright-core/package.json" ]; then
  command -v npm >/dev/null || fail "npm is missing: tools/install-deps.sh --test installs it"
  rm -rf "$out"
  mkdir -p "$out"
  if ! npm install --prefix "$out" --no-audit --no-fund --loglevel=error "playwright-core@$version" >&2; then
    rm -rf "$out"
    fail "could not install playwright-core $version from the npm registry (npm's reason above); only the browser test needs it"
  fi
fi
echo "$out/node_modules"
