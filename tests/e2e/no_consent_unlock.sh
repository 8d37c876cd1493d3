# Before consent is given nothing of the video flow runs and nothing is reported.
game --set lockedItems=3_Flush --script "$(script no_consent_unlock.script)"
if [ -s "$data/analytics.jsonl" ]; then echo "analytics were written without consent:"; cat "$data/analytics.jsonl"; exit 1; fi
