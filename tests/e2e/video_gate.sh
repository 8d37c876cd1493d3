# Rewarded videos behind the grown-up gate: the outbox records one video for each right answer
# and none for the wrong ones and the back keys.
export SCRUB_REWARDITEMS=4_Cleaner,4_Mop,3_Mop
game --script "$(script agree.script)"
game --set "lockedItems=2_Basin,3_Flush" --script "$(script video_gate.script)" 2> err.txt || { cat err.txt; exit 1; }
n=$(grep -c '"kind":"video"' "$data/outbox.jsonl" || true)
[ "$n" -eq 2 ] || { echo "$n videos for two right answers"; cat "$data/outbox.jsonl"; exit 1; }
