# Two shares: one "Scrubtopia2.png" in the data folder, of the screen's size, offered twice.
game --set grownUpGate=off --script "$(script finale_share.script)" 2> err.txt || { cat err.txt; exit 1; }
[ "$(find "$data" -maxdepth 1 -name '*.png*' | wc -l)" -eq 1 ] || { echo "not exactly one shared file"; ls -la "$data"; exit 1; }
[ -f "$data/Scrubtopia2.png" ] || { echo "no Scrubtopia2.png"; exit 1; }
[ "$(python3 "$here/png_probe.py" "$data/Scrubtopia2.png" size)" = "1280 720" ] || { echo "the shared picture is not the screen's size"; exit 1; }
n=$(grep -c '"kind":"share"' "$data/outbox.jsonl" || true)
[ "$n" -eq 2 ] || { echo "$n shares in the outbox"; cat "$data/outbox.jsonl"; exit 1; }
grep '"kind":"share"' "$data/outbox.jsonl" | grep -v '"ok":true' && { echo "a share was refused"; exit 1; }
grep -q 'Hey, Checkout this awesome Scrubtopia2 game, its just amazing.\\nmarket://details?id=com.scrubtopia.bathroomcleanup' "$data/outbox.jsonl" ||
  { echo "the share message is not as it should be"; cat "$data/outbox.jsonl"; exit 1; }
