# The soft "no" and the wiggle on the tidying screen.
game --script "$(script cues_tidy.script)" 2> err.txt || { cat err.txt; exit 1; }
if grep -E '^(error|warning): ' err.txt; then echo "the screen logged a warning or an error"; exit 1; fi
