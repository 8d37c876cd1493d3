# A video asked for in the store while the bonus waits its 2 s: each congratulations names its own item.
export SCRUB_REWARDITEMS=4_Cleaner,2_Basin
game --now "2024-03-03 14:05:09" --script "$(script agree.script)"
game --now "2024-03-04 20:05:09" --script "$(script daily_bonus_store.script)"
grep -q '"2_Basin": "False"' "$data/prefs.json" || { echo "the store's basin was not saved"; exit 1; }
