game --script "$(script first_start.script)"
grep -q '"ADS_ENABLED": 1' "$data/prefs.json" || { echo "consent not in prefs.json"; cat "$data/prefs.json"; exit 1; }
[ -s "$data/analytics.jsonl" ] || { echo "no analytics after consent"; exit 1; }
head -1 "$data/analytics.jsonl" | grep -q session_start || { echo "something was recorded before the session"; cat "$data/analytics.jsonl"; exit 1; }
grep -q '"MainMenu"' "$data/analytics.jsonl" || { echo "no MainMenu screen view"; cat "$data/analytics.jsonl"; exit 1; }
