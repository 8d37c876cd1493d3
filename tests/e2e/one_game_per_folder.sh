# A second game on a data folder that a game is running on says so and stops with status 2; the
# first goes on. Once it has ended, the folder is free again.
printf 'wait 86400\n' > long.script
"$bin" --headless --data-dir "$data" --script long.script 2>first.txt &
pid=$!
wait_for first.txt 'Creating Menu' "$pid" || { echo "the first game never showed the menu"; cat first.txt; kill -9 "$pid"; exit 1; }
set +e
"$bin" --headless --data-dir "$data" --frames 3 2>second.txt
got=$?
set -e
kill -0 "$pid" || { echo "the first game did not keep running"; cat first.txt; exit 1; }
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
[ "$got" -eq 2 ] || { echo "the second game gave status $got, not 2"; cat second.txt; exit 1; }
grep -qF "another game is running on the data folder $data; close it first" second.txt || { cat second.txt; exit 1; }
game --frames 3
