# The grown-up gate before each link out of the game, and repeated taps on a link's button.
links() { grep -c "\"kind\":\"$1\"" "$data/outbox.jsonl" || true; }

# The store link (Rate): opened once, after the right answer only.
game --script "$(script gate_rate.script)" 2> err.txt || { cat err.txt; exit 1; }
[ "$(links url)" -eq 1 ] && grep '"kind":"url"' "$data/outbox.jsonl" | grep -q '"url":"market://details?id=com.scrubtopia.bathroomcleanup"' ||
  { echo "not exactly the store link once"; cat "$data/outbox.jsonl"; exit 1; }
grep -q "GrownUpGate: wrong answer; nothing opened" err.txt || { echo "no wrong-answer line"; exit 1; }

# The feedback mail: one mail for all the taps, after the right answer.
rm -rf "$data"/*
game --script "$(script gate_mail.script)"
[ "$(links url)" -eq 1 ] && grep '"kind":"url"' "$data/outbox.jsonl" | grep -q '"url":"mailto:feedback@scrubtopia.example?subject=' ||
  { echo "not exactly one feedback mail"; cat "$data/outbox.jsonl"; exit 1; }
[ "$(python3 "$here/png_probe.py" gate.png at 400 330)" = "255 248 232" ] || { echo "the gate's card is not on the screenshot"; exit 1; }

# Sharing: one share, and the shared picture has no gate in it (the gate's card is cream there).
rm -rf "$data"/*
game --script "$(script gate_share.script)"
[ "$(links share)" -eq 1 ] || { echo "not exactly one share"; cat "$data/outbox.jsonl"; exit 1; }
[ "$(python3 "$here/png_probe.py" "$data/Scrubtopia2.png" at 400 330)" != "255 248 232" ] ||
  { echo "the gate is in the shared picture"; exit 1; }

# The gate off (trials, older scripts): five quick Mail taps send one mail, a later tap another.
rm -rf "$data"/*
game --set grownUpGate=off --script "$(script gate_off.script)"
[ "$(links url)" -eq 2 ] || { echo "$(links url) mails for six taps"; cat "$data/outbox.jsonl"; exit 1; }
expect_status 2 --set grownUpGate=maybe --frames 1

# The script step needs a gate on show, and reads only "gate" and "gate wrong".
printf 'frames 2\nanswer gate\n' > no_gate.script
expect_status 1 --script no_gate.script
printf 'answer gate now\n' > bad_answer.script
expect_status 2 --script bad_answer.script
