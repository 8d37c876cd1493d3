# The rating offer over three runs: not now, then rate, then never again (but feedback opens it).
game --script "$(script finale_first_run.script)"
n=$(grep -c '"action":"Not Now","category":"Feedback","label":"Button Clicked",.*"value":0' "$data/analytics.jsonl" || true)
[ "$n" -eq 1 ] ||
  { echo "no Feedback / Not Now event"; cat "$data/analytics.jsonl"; exit 1; }
n=$(grep -c '"Final Screen"' "$data/analytics.jsonl" || true)
[ "$n" -eq 2 ] || { echo "\"Final Screen\" reported $n times"; exit 1; }
grep -q '"FirstSessionPlayed": 1' "$data/prefs.json" || { echo "FirstSessionPlayed not stored"; exit 1; }
game --set grownUpGate=off --script "$(script finale_rate.script)"
grep -q '"kind":"url"' "$data/outbox.jsonl" && grep -q 'market://details?id=com.scrubtopia.bathroomcleanup' "$data/outbox.jsonl" ||
  { echo "the store link is not in the outbox"; cat "$data/outbox.jsonl"; exit 1; }
game --set grownUpGate=off --script "$(script finale_rated.script)"
grep -q 'mailto:feedback@scrubtopia.example?subject=Deficiencies%20in%20Scrubtopia2&body=Hello%21%20Following%20is%20what%20I%20think%20can%20improve%20the%20game%20Scrubtopia2%0aSent%20from%20Linux' "$data/outbox.jsonl" ||
  { echo "the feedback mail is not in the outbox"; cat "$data/outbox.jsonl"; exit 1; }
