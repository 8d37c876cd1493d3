# An item the surprise box opened by a video is skipped by the daily bonus, with its slot.
# The reward items of these runs: locked until the bonus or a video opens them.
export SCRUB_REWARDITEMS=4_Cleaner,4_Mop,3_Mop
game --now "2024-03-03 14:05:09" --script "$(script agree.script)"
# The next start: the box offers the sunny brush (the bonus's second item); the video opens it.
game --now "2024-03-03 18:00:00" --script "$(script daily_bonus_video.script)"
# A day on: the lilac cleaner (the first); a day after that, the lilac brush (the third).
game --now "2024-03-04 18:00:00" --script "$(script daily_bonus_video_next.script)"
grep -q '"4_Cleaner": "False"' "$data/prefs.json" || { echo "the first item was not granted"; exit 1; }
sed -e 's/"DailyBonusIndex" 1/"DailyBonusIndex" 3/' -e 's/cleaner_4/brush_3/' "$(script daily_bonus_video_next.script)" > third.script
game --now "2024-03-05 18:00:00" --script third.script
grep -q '"3_Mop": "False"' "$data/prefs.json" || { echo "the third item was not granted"; exit 1; }
