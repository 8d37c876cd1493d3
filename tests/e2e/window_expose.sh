# A window moved off the screen and back, under an X server that keeps nothing of what it covered
# (a virtual one, no compositor), shows the whole picture again at once, though the tidying screen
# draws only its pulsing item anew each frame; by both window renderers, GL also straight into the
# window as in the browser.
command -v xdotool >/dev/null && command -v xwd >/dev/null || { echo "xdotool or xwd is missing: ./test installs them"; exit 1; }
set -m
cat > expose.script <<'STEPS'
wait 0.5
tap PanelContainer/Agree
answer gate
wait 1.2
tap PlayButton
wait 1.5
log ready
wait 86400
STEPS
# Tries the command until it succeeds, TRIES times at most, a tenth of a second apart.
try_times() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# The pictures the X server shows differ in less than a share of their pixels.
near_shot() { [ "$(python3 "$here/xwd_probe.py" "$1" "$2" differ | awk -v most="$3" '{ print ($1 < most) }')" = 1 ]; }
shot() { DISPLAY=$(cat display) XAUTHORITY=$(cat xauth) xwd -root -silent -out "$1"; }
x() { DISPLAY=$(cat display) XAUTHORITY=$(cat xauth) "$@"; }

for renderer in software gl direct; do
  rm -rf "$data" display xauth game.pid out.log err.log ./*.xwd
  mkdir -p "$data"
  SCRUB_WINDOW_RENDERER=$renderer in_window bash -c 'echo "$DISPLAY" > display; echo "${XAUTHORITY:-}" > xauth; echo $$ > game.pid; exec "$@"' \
    game "$bin" --data-dir "$data" --script expose.script > out.log 2> err.log &
  job=$!
  fail() { echo "$renderer: $1"; tail -5 err.log; kill -KILL "$job" 2>/dev/null; exit 1; }
  try_times 1200 grep -q "script: ready" err.log || fail "the run never got ready"
  win=$(x xdotool search --name '^Scrubtopia2$' | head -1)
  [ -n "$win" ] || fail "no window named Scrubtopia2"
  shot shown.xwd
  # The pulsing item alone changes; the screen stands otherwise.
  shot again.xwd
  near_shot shown.xwd again.xwd 0.1 || fail "the screen changes by $(python3 "$here/xwd_probe.py" shown.xwd again.xwd differ) of its pixels on its own"
  x xdotool windowmove --sync "$win" -1400 0
  x xdotool windowmove --sync "$win" 0 0
  try_times 150 eval 'shot back.xwd && near_shot shown.xwd back.xwd 0.1' ||
    fail "uncovered, $(python3 "$here/xwd_probe.py" shown.xwd back.xwd differ) of the window's pixels stay stale"
  kill -TERM "$(cat game.pid)"
  set +e
  wait "$job"
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "ended with status $status"
done
