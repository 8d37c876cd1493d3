# The screen beneath the reward popups refreshes its lock icons in place.
game --set "lockedItems=1_Basin,3_Basin,0_Toilet" --script "$(script agree.script)"
game --set "lockedItems=1_Basin,3_Basin,0_Toilet" --script "$(script selection_refresh.script)"
n=$(grep -c '"Selection Screen"' "$data/analytics.jsonl" || true)
[ "$n" -eq 1 ] || { echo "\"Selection Screen\" reported $n times: the screen was made again"; cat "$data/analytics.jsonl"; exit 1; }
