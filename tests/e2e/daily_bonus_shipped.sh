# The shipped game opens every item, so the bonus has nothing to give and nothing to announce:
# the first start schedules the general reminder only, and later starts grant nothing.
game --now "2024-03-03 14:05:09" --script "$(script agree.script)"
grep -q '"id":2222,"kind":"notification"' "$data/outbox.jsonl" || { echo "no general reminder"; exit 1; }
if grep -q '"id":2221' "$data/outbox.jsonl" "$data/notifications.json"; then
  echo "a bonus reminder announces an item that was open all along"; cat "$data/outbox.jsonl"; exit 1
fi
game --now "2024-03-04 20:05:09" --script "$(script daily_bonus_done.script)"
! grep -q '"id":2221' "$data/outbox.jsonl" || { echo "a bonus reminder on a later start"; exit 1; }
