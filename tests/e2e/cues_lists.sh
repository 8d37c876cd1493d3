# The hand in an opened side list and the frame of the chosen entry.
game --script "$(script cues_lists.script)" 2> err.txt || { cat err.txt; exit 1; }
if grep -E '^(error|warning): ' err.txt; then echo "the scene logged a warning or an error"; exit 1; fi
rm -rf "$data"; mkdir -p "$data"
game --set "lockedItems=0_Cleaner,1_Cleaner" --script "$(script cues_lists_locked.script)" 2> err.txt || { cat err.txt; exit 1; }
