# The soft "no" and the wiggle in the washing scenes and the store.
game --script "$(script cues_washing.script)" 2> err.txt || { cat err.txt; exit 1; }
if grep -E '^(error|warning): ' err.txt; then echo "the scene logged a warning or an error"; exit 1; fi
