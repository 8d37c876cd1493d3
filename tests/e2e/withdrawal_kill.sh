# A crash right after a withdrawal keeps it: the game is killed as soon as the frame of the
# withdrawal has ended (the script's screenshot after it is on disk; or SCRUB_KILL_DELAY seconds
# later), and the next start shows the consent popup and sends no analytics. (The consent is saved
# before the withdrawal's analytics line is written, so a crash right after that line keeps it too.)
printf '{"ADS_ENABLED": 1}\n' > "$data/prefs.json"
"$bin" --headless --data-dir "$data" --script "$(script withdrawal_kill.script)" 2>game.txt &
pid=$!
for _ in $(seq 1 600); do
  [ -s withdrawn.png ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended before the withdrawal"; cat game.txt; exit 1; }
  sleep 0.05
done
[ -s withdrawn.png ] || { kill -9 "$pid"; echo "no withdrawal within 30 s"; exit 1; }
grep -q '"GDPR WITHDRAWAL"' "$data/analytics.jsonl" || { kill -9 "$pid"; echo "the withdrawal was not reported"; exit 1; }
sleep "${SCRUB_KILL_DELAY:-0}"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
grep -q '"ADS_ENABLED": 0' "$data/prefs.json" || { echo "the withdrawal was lost in the crash:"; cat "$data/prefs.json"; exit 1; }
before=$(wc -l < "$data/analytics.jsonl")
printf 'frames 30\nexpect state GDPRConsentPopup\nexpect log "GDPR Popup"\n' > next.script
game --script next.script
after=$(wc -l < "$data/analytics.jsonl")
[ "$before" -eq "$after" ] || { echo "analytics were sent after the withdrawal:"; tail -n +"$((before + 1))" "$data/analytics.jsonl"; exit 1; }
