# The daily bonus over six starts of the game (bonus items: the lilac cleaner, the sunny
# brush, the lilac brush, each 24 h after the one before), with the reminders it schedules.
# The reward items of these runs: locked until the bonus or a video opens them.
export SCRUB_REWARDITEMS=4_Cleaner,4_Mop,3_Mop
count() { grep -c "\"id\":$1,\"kind\":\"notification\"" "$data/outbox.jsonl" || true; }
fail() { echo "$1"; cat "$data/outbox.jsonl" "$data/prefs.json"; exit 1; }
grant() {  # item, index after the grant, picture, time
  sed -e "s/BONUS_ITEM/$1/" -e "s/BONUS_NEXT/$2/" -e "s/BONUS_PICTURE/$3/" -e "s/NOW/$4/" -e "s/SHOT/grant$2.png/" \
    "$(script daily_bonus_grant.script)" > "grant$2.script"
  rm -f "$data/outbox.jsonl"
  game --now "$4" --script "grant$2.script"
  grep -q "\"$1\": \"False\"" "$data/prefs.json" || fail "$1 was not saved unlocked"
  [ "$(count 2221)" = 1 ] || fail "one bonus reminder expected at the grant of $1"
}

game --now "2024-03-03 14:05:09" --script "$(script daily_bonus_first.script)"
[ "$(count 2221)" = 1 ] || fail "one bonus reminder expected at the first start"
grep -qF '"message":"You have just unlocked Lilac Cleaner. Play Scrubtopia2 daily to unlock more items"' "$data/outbox.jsonl" \
  || fail "the first-start text"
# The store of pending requests holds both reminders, each once, with every field.
for id in 2221 2222; do
  [ "$(grep -c "\"id\": $id" "$data/notifications.json")" = 1 ] || fail "reminder $id is not pending once"
done
grep -q '"smallIcon": "notify_icon_small"' "$data/notifications.json" || fail "the small icon is not in the pending requests"
grep -q '"delivery": "inexact"' "$data/notifications.json" || fail "the delivery is not in the pending requests"

rm "$data/outbox.jsonl"
game --now "2024-03-04 13:05:09" --script "$(script daily_bonus_wait.script)"
[ "$(count 2221)" = 0 ] || fail "no bonus reminder expected 23 h after the first start"
grep -q '"kind":"notification_shown"' "$data/outbox.jsonl" || fail "the shown reminders are not in the outbox"

# 30 h after the first start; then exactly 24 h after that grant; then the last item.
grant 4_Cleaner 1 cleaner_4 "2024-03-04 20:05:09"
grep -qF '"message":"You have just unlocked Lilac Cleaner Play Scrubtopia2 daily to unlock more items"' "$data/outbox.jsonl" \
  || fail "the grant text"
grant 4_Mop 2 brush_4 "2024-03-05 20:05:09"
grant 3_Mop 3 brush_3 "2024-03-06 20:05:10"
grep -q '"4_Cleaner": "False"' "$data/prefs.json" || fail "an earlier grant was lost"

rm "$data/outbox.jsonl"
game --now "2024-03-20 09:00:00" --script "$(script daily_bonus_done.script)"
[ "$(count 2221)" = 0 ] || fail "nothing left to grant, yet a bonus reminder"
