# The surprise box on the main menu over three starts: its delays, cancel, and a watched video.
# The reward items of these runs: locked until the bonus or a video opens them.
export SCRUB_REWARDITEMS=4_Cleaner,4_Mop,3_Mop
game --script "$(script surprise_box_first.script)"
game --script "$(script surprise_box_cancel.script)"
sed "s/SHOT/box.png/" "$(script surprise_box_reward.script)" > reward.script
game --script reward.script
grep -q '"4_Mop": "False"' "$data/prefs.json" || { echo "the box's item was not saved"; cat "$data/prefs.json"; exit 1; }
grep -q '"SBOX_ITEMS": 1' "$data/prefs.json" || { echo "the box's place was not saved"; cat "$data/prefs.json"; exit 1; }
game --script "$(script surprise_box_late.script)"
grep -q '"SBOX_ITEMS": 2' "$data/prefs.json" || { echo "the late reward did not move the box's place"; cat "$data/prefs.json"; exit 1; }
