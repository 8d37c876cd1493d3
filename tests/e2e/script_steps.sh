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
# A file step with a name the system refuses fails (status 1) and says why; the game goes on to
# end as after any failed step. A NUL in a name is a line that cannot be read (status 2).
printf 'expect file %0300d\n' 0 > "$work/long_name.script"
expect_status 1 --script "$work/long_name.script" 2>"$work/err.txt"
grep -qF "long_name.script line 1: expected the file $data/000" "$work/err.txt"
grep -qF ", but it cannot be looked for: File name too long" "$work/err.txt"
printf 'screenshot menu\0.png\n' > "$work/nul_name.script"
expect_status 2 --script "$work/nul_name.script" 2>"$work/err.txt"
grep -qF "nul_name.script line 1: screenshot: a file name cannot hold a NUL byte" "$work/err.txt"
# --help lists the options and every step, and is not an error.
"$bin" --help > "$work/help.txt"
grep -q -- "--script FILE" "$work/help.txt"
grep -qF 'expect notification 2222 28800 "Scrubtopia"' "$work/help.txt"
