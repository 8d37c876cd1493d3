#!/usr/bin/env bash
# tools/check_final.py over a small tree with leaf components planted without final: it must name
# exactly those (not the ones a test derives from, nor plain classes) and fail, and pass the real src/.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fixture="$root/tests/fixtures/final"
out=$(python3 "$root/tools/check_final.py" "$fixture/src" "$fixture/tests")
status=$?
expected="parts.hpp:14: Open is a leaf component without final
parts.hpp:16: Kept is a leaf component without final
parts.hpp:19: Helper is a leaf component without final"
if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "check_final.py on the planted tree: status $status (want 1), output:"
  echo "$out"
  echo "--- wanted:"
  echo "$expected"
  exit 1
fi
python3 "$root/tools/check_final.py" "$root/src" "$root/tests" "$root/bench"
