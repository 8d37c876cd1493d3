# A drop in the same frame as the last move lands the thing on its place.
game --script "$(script tidy_quick_drop.script)" 2> err.txt || { cat err.txt; exit 1; }
if grep -E '^(error|warning): ' err.txt; then echo "the screen logged a warning or an error"; exit 1; fi
