# From a fresh start through the tidying and the three washing scenes to the final scene.
game --script "$(script play_through.script)" 2> err.txt || { cat err.txt; exit 1; }
if grep -E '^(error|warning): ' err.txt; then echo "an error or warning was logged on the way"; exit 1; fi
for view in "Arrangement Screen" "WashBasin Cleaning Screen" "Bath Tub Cleaning Screen" "Toilet Cleaning Screen" "Final Screen"; do
  n=$(grep -c "\"$view\"" "$data/analytics.jsonl" || true)
  [ "$n" -eq 1 ] || { echo "\"$view\" reported $n times"; exit 1; }
done
