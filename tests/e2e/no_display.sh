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

# Asked for: the driver that shows nothing, and ALSA with a card that is not there.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CARD=scrub-no-such-card \
  "$bin" --data-dir "$data" --frames 30 > out.log 2> err.log
grep -q "First frame shown" err.log || { echo "SDL_VIDEODRIVER=offscreen: no frame"; cat err.log; exit 1; }
if ldconfig -p 2>/dev/null | grep -q libasound.so.2; then
  [ "$(grep -c "no sound device: playing silently" err.log)" -eq 1 ] || { echo "no sound device: not said once"; cat err.log; exit 1; }
  grep -q "ALSA" err.log && { echo "ALSA's own lines are shown"; cat err.log; exit 1; }
fi
true
