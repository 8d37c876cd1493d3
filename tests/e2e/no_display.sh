# A window run without a display stops at once with the reason, instead of running unseen on
# SDL's drivers that show nothing; those drivers serve when SDL_VIDEODRIVER asks for them. Without
# a sound device the game says so in one line and plays silently.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$data" --frames 30 > out.log 2> err.log
status=$?
set -e
[ "$status" -eq 2 ] || { echo "no display: status $status, not 2"; cat err.log; exit 1; }
grep -qx "error: no display: set DISPLAY or use --headless" err.log || { echo "no display: no reason given"; cat err.log; exit 1; }
grep -q "Creating Menu" err.log && { echo "no display: the game started anyway"; exit 1; }

# Neither variable set: no driver is tried, so no display library speaks, only the game. One that is
# set and cannot be reached is named with what it names and why; the others are not tried.
runtime="$work/runtime"
mkdir -p "$runtime"
free=4077
while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
while IFS='|' read -r setting want; do
  set +e
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER $setting "$bin" --data-dir "$data" --frames 30 > out.log 2> err.log
  status=$?
  set -e
  [ "$status" -eq 2 ] || { echo "$setting: status $status, not 2"; cat err.log; exit 1; }
  [ "$(wc -l < err.log)" -eq 1 ] || { echo "$setting: more than the game's one line"; cat err.log; exit 1; }
  grep -qxF "error: no display: $want" err.log || { echo "$setting: not said as wanted ($want)"; cat err.log; exit 1; }
done <<CASES
|set DISPLAY or use --headless
XDG_RUNTIME_DIR=$runtime|set DISPLAY or use --headless
DISPLAY=:$free|DISPLAY is ':$free', but no X server runs there: nothing listens at /tmp/.X11-unix/X$free
DISPLAY=nowhere|DISPLAY is 'nowhere', which names no X display (it is HOST:NUMBER)
WAYLAND_DISPLAY=scrub-none|WAYLAND_DISPLAY is 'scrub-none', but XDG_RUNTIME_DIR, the folder of its socket, is not set
WAYLAND_DISPLAY=scrub-none XDG_RUNTIME_DIR=$runtime|WAYLAND_DISPLAY is 'scrub-none', but no Wayland compositor runs there: nothing listens at $runtime/scrub-none
DISPLAY=:$free.0 WAYLAND_DISPLAY=$runtime/w|DISPLAY is ':$free.0', but no X server runs there: nothing listens at /tmp/.X11-unix/X$free; WAYLAND_DISPLAY is '$runtime/w', but no Wayland compositor runs there: nothing listens at $runtime/w
CASES

# Asked for: the driver that shows nothing, and ALSA with a card that is not there.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CARD=scrub-no-such-card \
  "$bin" --data-dir "$data" --frames 30 > out.log 2> err.log
grep -q "First frame shown" err.log || { echo "SDL_VIDEODRIVER=offscreen: no frame"; cat err.log; exit 1; }
if ldconfig -p 2>/dev/null | grep -q libasound.so.2; then
  [ "$(grep -c "no sound device: playing silently" err.log)" -eq 1 ] || { echo "no sound device: not said once"; cat err.log; exit 1; }
  grep -q "ALSA" err.log && { echo "ALSA's own lines are shown"; cat err.log; exit 1; }
fi
true
