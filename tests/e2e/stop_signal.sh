# SIGTERM and SIGINT end a run as closing the window does: preference writes still pending are
# saved and the status is 0. Headless, and in the window under a virtual X server.
set -m   # without job control, bash starts background runs with SIGINT ignored
cat > stop.script <<'STEPS'
wait 0.5
tap PanelContainer/Agree
answer gate
wait 1.2
log ready
wait 86400
wait 86400
wait 86400
STEPS
# SIGNAL LABEL PIDFILE COMMAND...: runs the command in the background, signals the game once the
# script is ready, and checks the status and the save.
stop_run() {
  local sig=$1 label=$2 pidfile=$3
  shift 3
  rm -rf "$data" "$pidfile" out.log err.log
  mkdir -p "$data"
  "$@" > out.log 2> err.log &
  local job=$! pid
  wait_for err.log "script: ready" "$job" || { echo "$label: the run never got ready"; cat err.log; kill -KILL "$job"; exit 1; }
  pid=$job
  [ -z "$pidfile" ] || pid=$(cat "$pidfile")
  kill -"$sig" "$pid"
  set +e
  wait "$job"
  local status=$?
  set -e
  [ "$status" -eq 0 ] || { echo "$label: SIG$sig ended it with status $status"; tail -5 err.log; exit 1; }
  grep -q "SIG$sig: saving and stopping" err.log || { echo "$label: no line for SIG$sig"; tail -5 err.log; exit 1; }
  grep -q '"ADS_ENABLED": 1' "$data/prefs.json" 2>/dev/null || { echo "$label: consent not saved"; cat "$data/prefs.json"; exit 1; }
}
stop_run TERM headless "" "$bin" --headless --data-dir "$data" --script stop.script
stop_run INT headless "" "$bin" --headless --data-dir "$data" --script stop.script

stop_run TERM window "$work/game.pid" \
  in_window bash -c 'echo $$ > "$0"; exec "$@"' "$work/game.pid" "$bin" --data-dir "$data" --script stop.script
