# The grown-ups' corner: consent through the gate, the reminders switch over three starts, the
# mail's platform line.
fail() { echo "$1"; cat "$data/outbox.jsonl"; exit 1; }
# Consent as an earlier start left it, so the runs begin at the main menu.
consented() { rm -rf "$data"/*; printf '{"ADS_ENABLED": 1}\n' > "$data/prefs.json"; }
requests() { grep -c '"kind":"notification"' "$data/outbox.jsonl" || true; }

# At 4:3, 16:9 and 21:9: every button of the corner at least 96x96 and wholly on the screen.
for size in 1024x768 1280x720 2520x1080; do
  consented
  game --size "$size" --script "$(script corner_consent.script)" 2> err.txt || { echo "at $size:"; cat err.txt; exit 1; }
  # One withdrawal event, reported while analytics was on.
  [ "$(grep -c '"action":"GDPR WITHDRAWAL"' "$data/analytics.jsonl")" = 1 ] || fail "not one withdrawal event"
done

# Off: nothing pending, and no request at this start or the next.
consented
game --script "$(script corner_reminders_off.script)"
python3 -c 'import json,sys; sys.exit(0 if json.load(open(sys.argv[1])) in ([], {}) else 1)' "$data/notifications.json" ||
  { echo "reminders still pending:"; cat "$data/notifications.json"; exit 1; }
grep -q '"id":2222,"kind":"cancel_notification"' "$data/outbox.jsonl" || fail "the pending reminder was not cancelled"
rm "$data/outbox.jsonl"
game --now "2024-03-05 09:00:00" --set rewardItems=4_Cleaner --frames 120
[ ! -s "$data/outbox.jsonl" ] || [ "$(requests)" = 0 ] || fail "a reminder was scheduled at the next start"
python3 -c 'import json,sys; sys.exit(0 if json.load(open(sys.argv[1])) in ([], {}) else 1)' "$data/notifications.json" ||
  { echo "reminders pending after the next start:"; cat "$data/notifications.json"; exit 1; }

# On again: scheduled at once.
game --script "$(script corner_reminders_on.script)"
[ "$(grep -c '"id": 2222' "$data/notifications.json")" = 1 ] || { echo "the reminder is not pending"; cat "$data/notifications.json"; exit 1; }

consented
game --script "$(script corner_mail.script)"
