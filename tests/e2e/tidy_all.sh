game --script "$(script tidy_all.script)"
n=$(grep -c '"Arrangement Screen"' "$data/analytics.jsonl" || true)
[ "$n" -eq 1 ] || { echo "\"Arrangement Screen\" reported $n times"; cat "$data/analytics.jsonl"; exit 1; }
# A returning player ("FirstSessionPlayed" is stored now) gets the next button at once.
grep -q '"FirstSessionPlayed": 1' "$data/prefs.json" || { echo "FirstSessionPlayed not stored"; exit 1; }
game --script "$(script returning_tidy.script)"
