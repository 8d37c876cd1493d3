#!/usr/bin/env bash
# Every C++ file of src/, tests/ and bench/ stands as clang-format writes it with .clang-format
# (tests/fixtures/ holds trees for the tools' own tests and is left as it is). Formatting differs a
# little between clang-format versions, so only Debian 12's, version 14, is asked; another is
# reported and not used. `tools/check_format.sh --fix` rewrites the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=${CLANG_FORMAT:-clang-format}
command -v "$fmt" >/dev/null || { echo "no $fmt: tools/install-deps.sh --test installs it"; exit 1; }
major=$("$fmt" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$major" != 14 ]; then
  echo "$fmt is version $major, not 14, the one the code is formatted with: not checked"
  exit 77
fi
mapfile -t files < <(find src tests bench \( -path tests/fixtures -prune \) -o \( -name '*.cpp' -o -name '*.hpp' \) -print | sort)
if [ "${1:-}" = --fix ]; then
  "$fmt" -i "${files[@]}"
  exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$fmt" --dry-run --Werror "${files[@]}" 2> "$log"; then
  echo "$(grep -c 'clang-format-violations' "$log") places are not formatted as .clang-format says (tools/check_format.sh --fix rewrites them):"
  grep 'clang-format-violations' "$log" | head -20 || true
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
