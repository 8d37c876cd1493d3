#!/usr/bin/env bash
# The browser test: builds the web version into build-web/ (libraries from the cache), then plays it
# in headless Chromium (browser_test.cjs). Screenshots and figures go to the folder given.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:?usage: run.sh OUT_DIR}
# What is missing is said before the build, which takes minutes.
modules=$("$root/tools/web/test-deps.sh")
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || { echo "chromium is missing: tools/install-deps.sh --test installs it" >&2; exit 1; }
"$root/tools/web/build.sh" "$root/build-web" >/dev/null
# The browser speaks English unless a test asks for another language.
LC_ALL= LANGUAGE= LANG=en_US.UTF-8 SCRUB_WEB_NODE_MODULES=$modules CHROMIUM=$chromium node "$here/browser_test.cjs" "$root/build-web" "$out"
