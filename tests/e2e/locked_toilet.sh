# A locked toilet model: offered by the watch-video popup; the reward takes its lock icon away on
# the same scene underneath, and the choice then works.
game --set "lockedItems=3_Flush" --script "$(script agree.script)"
game --set "lockedItems=3_Flush" --script "$(script locked_toilet.script)"
n=$(grep -c '"Toilet Cleaning Screen"' "$data/analytics.jsonl" || true)
[ "$n" -eq 1 ] || { echo "\"Toilet Cleaning Screen\" reported $n times: the scene was made again"; exit 1; }
