# A returning player skips the tidying; the basin's tray only answers its highlighted entry.
echo '{"FirstSessionPlayed": 1}' > "$data/prefs.json"
game --script "$(script washing_tray.script)" 2> err.txt || { cat err.txt; exit 1; }
if grep -E '^(error|warning): ' err.txt; then echo "the scene logged a warning or an error"; exit 1; fi
n=$(grep -c '"WashBasin Cleaning Screen"' "$data/analytics.jsonl" || true)
[ "$n" -eq 2 ] || { echo "\"WashBasin Cleaning Screen\" reported $n times, not once and once more for the replay"; exit 1; }
