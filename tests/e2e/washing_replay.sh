# Replay from the settings popup restarts the bath-tub and toilet scenes; the stack stays.
game --script "$(script agree.script)"
game --script "$(script washing_replay.script)"
for view in "Bath Tub Cleaning Screen" "Toilet Cleaning Screen"; do
  n=$(grep -c "\"$view\"" "$data/analytics.jsonl" || true)
  [ "$n" -eq 2 ] || { echo "\"$view\" reported $n times, not twice"; exit 1; }
done
