game --script "$(script tidy_replay_settings.script)"
grep -q '"GDPR WITHDRAWAL"' "$data/analytics.jsonl" || { echo "the withdrawal was not reported"; cat "$data/analytics.jsonl"; exit 1; }
