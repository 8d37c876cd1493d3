# Files planted in the data folder under the names the game writes: a link to a file outside, a
# FIFO and a folder, under each name. The game neither writes through a link nor waits on a FIFO;
# a log found in the wrong shape is set aside and begun afresh; every run ends by itself.
# Sharing without a grown-up gate (where the game has one; ignored where it has none).
export SCRUB_GROWNUPGATE=off
pic="Pictures/Scrubtopia2/Scrubtopia2 2024-03-03_14-05-09.png"
# The gallery's temporary file once was hidden: a link left at that name must stay untouched too.
hidden="Pictures/Scrubtopia2/.Scrubtopia2 2024-03-03_14-05-09.png.tmp"
names=(prefs.json.tmp notifications.json.tmp Scrubtopia2.png.tmp "$pic.tmp" "$hidden" outbox.jsonl analytics.jsonl sounds.jsonl
       prefs.json scrubtopia.lock)
logs=" outbox.jsonl analytics.jsonl sounds.jsonl "
one_case() {  # NAME KIND
  local name="$1" kind="$2" d="$work/case-$3"
  mkdir -p "$d/data/Pictures/Scrubtopia2"
  printf 'outside\n' > "$d/outside"
  case "$kind" in
    link) ln -s "$d/outside" "$d/data/$name" ;;
    fifo) mkfifo "$d/data/$name" ;;
    folder) mkdir "$d/data/$name" ;;
  esac
  set +e
  timeout 120 "$bin" --headless --data-dir "$d/data" --now "2024-03-03 14:05:09" --script "$(script datafiles.script)" \
    >"$d/out.txt" 2>&1
  local got=$?
  set -e
  local fail=""
  [ "$got" -eq 0 ] || fail="status $got"
  [ "$(cat "$d/outside")" = "outside" ] || fail="$fail; the file outside was written through the link"
  grep -q '"ADS_ENABLED": 1' "$d/data/prefs.json" 2>/dev/null || fail="$fail; consent was not saved"
  [ -f "$d/data/Scrubtopia2.png" ] && [ -f "$d/data/$pic" ] || fail="$fail; a picture is missing"
  for log in outbox.jsonl analytics.jsonl sounds.jsonl; do
    [ -f "$d/data/$log" ] && [ ! -L "$d/data/$log" ] && [ -s "$d/data/$log" ] || fail="$fail; $log was not written"
  done
  if [[ "$logs" == *" $name "* ]]; then
    [ -e "$d/data/$name.damaged-1" ] || [ -L "$d/data/$name.damaged-1" ] || fail="$fail; $name was not set aside"
    grep -qF "$name was $( [ "$kind" = link ] && echo "a link" || ([ "$kind" = fifo ] && echo "a FIFO" || echo "a folder") )" \
      "$d/out.txt" || fail="$fail; no log line says $name was set aside"
  fi
  if [ -n "$fail" ]; then
    echo "$name as a $kind: ${fail#; }"
    tail -20 "$d/out.txt"
    return 1
  fi
}
failed=0
n=0
for name in "${names[@]}"; do
  pids=()
  for kind in link fifo folder; do
    n=$((n + 1))
    one_case "$name" "$kind" "$n" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
done
[ "$failed" -eq 0 ]
