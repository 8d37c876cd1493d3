# Opens the real window under a virtual X server, clicks through SDL events, takes a screenshot.
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: ./test installs it"; exit 1; }
cp "$(script demo.script)" ./demo.script
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$bin" --data-dir "$data" --scene demo --script ./demo.script --screenshot "$work/window.png"
[ -s "$work/window.png" ] || { echo "no screenshot from the window"; exit 1; }
[ -s "$work/demo.png" ] || { echo "the script's screenshot is missing"; exit 1; }
# The game itself in the window: agree to the consent popup with a real click, reach the menu.
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$bin" --data-dir "$data" --script "$(script agree.script)" --screenshot "$work/window_menu.png"
[ -s "$work/window_menu.png" ] || { echo "no screenshot of the menu in the window"; exit 1; }
grep -q '"ADS_ENABLED": 1' "$data/prefs.json" || { echo "the click on agree did not land"; exit 1; }
