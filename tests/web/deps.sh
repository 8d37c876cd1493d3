#!/usr/bin/env bash
# The browser test's driver on the node that Debian 12 ships, and the failures of its install:
# each ends with a line that says what is wrong, and leaves no half-installed cache behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=$root/tools/web/test-deps.sh
debian_node=18.20.4
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-web-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The pinned playwright-core must accept Debian's node ("engines" of its package.json).
modules=$("$deps")
range=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["engines"]["node"])' \
  "$modules/playwright-core/package.json")
if ! python3 - "$range" "$debian_node" <<'PY'
import re, sys
rng, have = sys.argv[1].strip(), tuple(int(x) for x in sys.argv[2].split("."))
m = re.fullmatch(r">=\s*(\d+)(?:\.(\d+))?(?:\.(\d+))?", rng)
if not m:
    sys.exit(f"cannot read the engines range '{rng}'")
need = tuple(int(x or 0) for x in m.groups())
sys.exit(0 if have >= need else 1)
PY
then
  bad "playwright-core in $modules needs node $range; Debian 12 has $debian_node"
fi

# case | PATH prefix with a stand-in node ("" for the real one) | registry | the line expected
mkdir -p "$work/old-node"
printf '#!/bin/sh\necho v16.20.2\n' > "$work/old-node/node"
chmod +x "$work/old-node/node"
cases=(
  "registry down||http://127.0.0.1:9/|could not install playwright-core"
  "node too old|$work/old-node|http://127.0.0.1:9/|node 16.20.2 is too old for playwright-core"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name prefix registry want <<<"$c"
  cache=$work/cache-${name// /-}
  set +e
  PATH=${prefix:+$prefix:}$PATH SCRUB_WEB_CACHE=$cache npm_config_registry=$registry npm_config_fetch_retries=0 \
    "$deps" >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [ "$status" -ne 0 ] || bad "$name: exited 0"
  [ ! -s "$work/out" ] || bad "$name: printed a folder: $(cat "$work/out")"
  tail -1 "$work/err" | grep -qF "$want" || bad "$name: the last line is not '$want...': $(tail -1 "$work/err")"
  if compgen -G "$cache/node-playwright-core-*" >/dev/null; then bad "$name: left $(ls -d "$cache"/node-playwright-core-*)"; fi
done
[ "$failures" -eq 0 ] || exit 1
echo "web deps: passed"
