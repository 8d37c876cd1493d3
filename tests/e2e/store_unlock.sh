# The store sells a locked basin for a video; the unlock is saved and outlives the run.
game --set lockedItems=2_Basin --script "$(script agree.script)"
game --set lockedItems=2_Basin --script "$(script store_unlock.script)"
grep -q '"2_Basin": "False"' "$data/prefs.json" || { echo "the unlock was not saved"; cat "$data/prefs.json"; exit 1; }
