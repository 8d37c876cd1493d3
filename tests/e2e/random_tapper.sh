# A seeded random tapper at a small child's pace (a tap every 0.4 to 1.2 s, mostly on what takes a
# touch, now and then the back key) over the final scene and its popups: the rating panel, the
# settings, the store with a locked item, the grown-up gate. It counts the gates opened and passed;
# the outbox tells the links, mails, shares and videos let out. Chance passes at most one gate in
# 500 and lets out at most 0.05 per 1,000 taps. Two seeds, side by side.
game --script "$(script agree.script)"
taps=6000
for seed in 1 2; do
  cp -r "$data" "$work/run$seed"
  "$bin" --headless --data-dir "$work/run$seed" --seed "$seed" --set lockedItems=all --tapper "$taps" 2> "$work/tap$seed.txt" &
done
wait
total=0 opened=0 passed=0 out=0
for seed in 1 2; do
  line=$(grep -F "Tapper: $taps taps" "$work/tap$seed.txt") || { tail -30 "$work/tap$seed.txt"; exit 1; }
  if grep -E "^error: |ERROR: |runtime error" "$work/tap$seed.txt"; then echo "error lines (seed $seed)"; exit 1; fi
  o=$(echo "$line" | sed 's/.* taps, \([0-9]*\) gates opened, .*/\1/')
  p=$(echo "$line" | sed 's/.* gates opened, \([0-9]*\) passed.*/\1/')
  n=$(grep -c '"kind":"\(url\|share\|video\)"' "$work/run$seed/outbox.jsonl" || true)
  echo "seed $seed: $taps taps, $o gates opened, $p passed, $n let out"
  total=$((total + taps)) opened=$((opened + o)) passed=$((passed + p)) out=$((out + n))
done
[ "$opened" -ge 40 ] || { echo "only $opened gates opened: the tapper did not reach what they guard"; exit 1; }
[ $((passed * 500)) -le "$opened" ] || { echo "$passed of $opened gates passed by chance"; exit 1; }
[ $((out * 20000)) -le "$total" ] || { echo "$out let out in $total taps"; exit 1; }
