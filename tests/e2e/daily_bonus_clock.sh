# The bonus clock against a clock set back and forth, and against a stored time that is no text.
# The reward items of these runs: locked until the bonus or a video opens them.
export SCRUB_REWARDITEMS=4_Cleaner,4_Mop,3_Mop
fail() { echo "$1"; cat "$data/prefs.json"; exit 1; }
none() {  # time, the stored bonus time expected, the item still locked
  sed -e "s/LAST/$2/" -e "s/ITEM/$3/" "$(script daily_bonus_none.script)" > none.script
  game --now "$1" --script none.script
}
grant() {  # item, index after the grant, picture, time
  sed -e "s/BONUS_ITEM/$1/" -e "s/BONUS_NEXT/$2/" -e "s/BONUS_PICTURE/$3/" -e "s/NOW/$4/" -e "s/SHOT/grant$2.png/" \
    "$(script daily_bonus_grant.script)" > "grant$2.script"
  game --now "$4" --script "grant$2.script"
}

game --now "2024-03-03 14:05:09" --script "$(script agree.script)"
# The clock set back a day: the stored time lies ahead; nothing is granted and it stays.
none "2024-03-02 14:05:09" "2024-03-03 14:05:09" 4_Cleaner
# Set right again a second later: still the first day, nothing to gain.
none "2024-03-03 14:05:10" "2024-03-03 14:05:09" 4_Cleaner
grant 4_Cleaner 1 cleaner_4 "2024-03-04 14:05:09"

# A bonus time stored as a number is as unreadable as a text in another form: the clock starts
# again at the next start, and the bonus goes on from there.
python3 - "$data/prefs.json" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
prefs["GameLastOpened"] = 1709561109
json.dump(prefs, open(sys.argv[1], "w"))
PY
none "2024-03-06 09:00:00" "2024-03-06 09:00:00" 4_Mop
grep -q '"GameLastOpened": "2024-03-06 09:00:00"' "$data/prefs.json" || fail "the restarted clock was not saved"
grant 4_Mop 2 brush_4 "2024-03-07 09:00:00"
