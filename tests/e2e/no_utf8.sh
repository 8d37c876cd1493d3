# Bytes that are not UTF-8 in a setting (by --set or SCRUB_*) or in the data folder's path (a
# Latin-1 home folder): sharing still works, and every record is written as valid UTF-8 JSON with
# replacement characters where the bytes were.
# Sharing without a grown-up gate (where the game has one; ignored where it has none).
export SCRUB_GROWNUPGATE=off
check_outbox() {  # FOLDER WHAT
  python3 - "$1/outbox.jsonl" "$2" <<'PY'
import json, sys
path, what = sys.argv[1], sys.argv[2]
lines = open(path, "rb").read().splitlines()
shares = [json.loads(l.decode("utf-8")) for l in lines if b'"kind":"share"' in l]
assert shares, what + ": no share in the outbox"
assert all(s["ok"] for s in shares), what + ": a share was refused: " + repr(shares)
assert any("\ufffd" in json.dumps(s, ensure_ascii=False) for s in shares), what + ": no replacement character"
PY
}
game --set storeLink=$'market://details?id=caf\xe9' --script "$(script no_utf8.script)"
check_outbox "$data" "storeLink"
SCRUB_PACKAGEIDENTIFIER=$'com.caf\xe9' "$bin" --headless --data-dir "$work/env" --script "$(script no_utf8.script)"
check_outbox "$work/env" "packageIdentifier"
latin="$work/caf"$'\xe9'
"$bin" --headless --data-dir "$latin" --script "$(script no_utf8.script)"
check_outbox "$latin" "data folder"
grep -q '"ADS_ENABLED": 1' "$latin/prefs.json" || { echo "consent was not saved in the Latin-1 folder"; exit 1; }
