# A bonus whose first slot is 0 hours: item 0 is granted at the very first start, and two bonus
# reminders are asked for in that start; the second replaced the first among the pending ones, so only it is shown.
# The reward items of these runs: locked until the bonus or a video opens them.
export SCRUB_REWARDITEMS=4_Cleaner,4_Mop,3_Mop
src="$here/../../assets"
assets="$work/assets"
mkdir -p "$assets/scene"
for entry in "$src"/*; do [ "$(basename "$entry")" = scene ] || ln -s "$entry" "$assets/"; done
ln -s "$src/scene/panels" "$assets/scene/panels"
sed 's/"hoursSlots": \[24, 24, 24\]/"hoursSlots": [0, 24, 24]/' "$src/scene/game.json" > "$assets/scene/game.json"
grep -q '"hoursSlots": \[0, 24, 24\]' "$assets/scene/game.json" || { echo "the bonus slots were not found in game.json"; exit 1; }

game --assets "$assets" --now "2024-03-03 14:05:09" --script "$(script daily_bonus_at_once.script)"
fail() { echo "$1"; cat "$data/outbox.jsonl" "$data/notifications.json"; exit 1; }
[ "$(grep -c '"id":2221,"kind":"notification"' "$data/outbox.jsonl")" = 2 ] || fail "two bonus reminders expected"
grep -qF '"message":"You have just unlocked Lilac Cleaner. Play Scrubtopia2 daily' "$data/outbox.jsonl" || fail "the first-start text"
grep -qF '"message":"You have just unlocked Lilac Cleaner Play Scrubtopia2 daily' "$data/outbox.jsonl" || fail "the grant text"
# Due at once, the bonus reminder was shown while the game ran: only the later request, once.
shown=$(grep '"kind":"notification_shown"' "$data/outbox.jsonl" | grep '"id":2221' || true)
[ "$(echo "$shown" | grep -c .)" = 1 ] || fail "the bonus reminder should be shown once"
echo "$shown" | grep -qF '"message":"You have just unlocked Lilac Cleaner Play Scrubtopia2 daily' || fail "the shown reminder is not the later one"
grep -q '"4_Cleaner": "False"' "$data/prefs.json" || fail "the first item was not saved unlocked"
