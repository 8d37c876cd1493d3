game --script "$(script agree.script)"
game --now "2024-03-03 14:05:09" --script "$(script script_steps.script)"
# The sound log of the run: every start of a clip with its channel and game time.
grep -q '"clip":"button_click"' "$data/sounds.jsonl"
grep -q '"clip":"music_menu"' "$data/sounds.jsonl"
# Numbers a step reads are checked when the script is read: status 2 and the line.
printf 'wait 0.1\nsteps 1e9\n' > "$work/bad_steps.script"
set +e
"$bin" --headless --data-dir "$data" --script "$work/bad_steps.script" 2>"$work/err.txt"
got=$?
set -e
[ "$got" -eq 2 ] || { echo "expected status 2, got $got"; exit 1; }
grep -qF "bad_steps.script line 2: steps needs one whole number from 0 to 10000000" "$work/err.txt"
# --help lists the options and every step, and is not an error.
"$bin" --help > "$work/help.txt"
grep -q -- "--script FILE" "$work/help.txt"
grep -qF 'expect notification 2222 28800 "Scrubtopia"' "$work/help.txt"
