# Opens the real window under a virtual X server, clicks through SDL events, takes a screenshot.
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: ./test installs it"; exit 1; }
# Leak detection is on. Mesa unloads its GL driver before the leak check runs, so the driver's own
# allocations would show up as leaks of an unknown module that no suppression can name. Preloading
# the driver (after the sanitizer runtime, which must come first) keeps it mapped and nameable.
asan_rt="$(ldd "$bin" | awk '/libasan/ {print $3}')"
driver="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)"
keep=(env)
if [ -n "$asan_rt" ] && [ -n "$driver" ]; then keep=(env LD_PRELOAD="$asan_rt $driver"); fi
cp "$(script demo.script)" ./demo.script
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "${keep[@]}" "$bin" --data-dir "$data" --scene demo --script ./demo.script --screenshot "$work/window.png"
[ -s "$work/window.png" ] || { echo "no screenshot from the window"; exit 1; }
[ -s "$work/demo.png" ] || { echo "the script's screenshot is missing"; exit 1; }
# The game itself in the window: agree to the consent popup with a real click, reach the menu.
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "${keep[@]}" "$bin" --data-dir "$data" --script "$(script agree.script)" --screenshot "$work/window_menu.png"
[ -s "$work/window_menu.png" ] || { echo "no screenshot of the menu in the window"; exit 1; }
grep -q '"ADS_ENABLED": 1' "$data/prefs.json" || { echo "the click on agree did not land"; exit 1; }
# Drawn by the software renderer, the window shows what a headless run draws, to the bit, though
# the window draws again only the parts that change (the duck dragged, the sparkle burst).
SDL_AUDIODRIVER=dummy SCRUB_WINDOW_RENDERER=software xvfb-run -a -s "-screen 0 1280x720x24" \
  "${keep[@]}" "$bin" --seed 3 --data-dir "$data" --scene demo --script ./demo.script --screenshot "$work/window_demo.png"
game --seed 3 --scene demo --script ./demo.script --screenshot "$work/headless_demo.png"
cmp -s "$work/window_demo.png" "$work/headless_demo.png" || { echo "the window's picture differs from the headless one"; exit 1; }
