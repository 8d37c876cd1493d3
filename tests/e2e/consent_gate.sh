# Consent and its withdrawal through the grown-up gate; the analytics event of the withdrawal is
# sent once, for the withdrawal that passed. With the gate off, "I agree" gives consent at once.
game --script "$(script consent_gate.script)" 2> err.txt || { cat err.txt; exit 1; }
n=$(grep -c '"GDPR WITHDRAWAL"' "$data/analytics.jsonl" || true)
[ "$n" -eq 1 ] || { echo "the withdrawal was reported $n times"; exit 1; }
rm -rf "$data"/*
printf 'wait 0.5\ntap PanelContainer/Agree\nexpect pref ADS_ENABLED 1\nexpect stack GDPRConsentPopup\nwait 1.2\nexpect state MainMenu\n' > off.script
game --set grownUpGate=off --script off.script
