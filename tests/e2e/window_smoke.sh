# Opens the real window under a virtual X server, clicks through SDL events, takes a screenshot.
cp "$(script demo.script)" ./demo.script
# A link planted at the picture list's temporary name is replaced, not written through.
printf 'outside\n' > "$work/outside"
ln -s "$work/outside" "$data/first-frame-rasters.txt.tmp"
in_window "$bin" --data-dir "$data" --scene demo --script ./demo.script --screenshot "$work/window.png"
[ -s "$work/window.png" ] || { echo "no screenshot from the window"; exit 1; }
[ -s "$work/demo.png" ] || { echo "the script's screenshot is missing"; exit 1; }
[ "$(cat "$work/outside")" = "outside" ] || { echo "the picture list was written through a link"; exit 1; }
[ -s "$data/first-frame-rasters.txt" ] && [ ! -L "$data/first-frame-rasters.txt" ] || { echo "no picture list"; exit 1; }
# The game itself in the window: agree to the consent popup with a real click, reach the menu.
in_window "$bin" --data-dir "$data" --script "$(script agree.script)" --screenshot "$work/window_menu.png"
[ -s "$work/window_menu.png" ] || { echo "no screenshot of the menu in the window"; exit 1; }
grep -q '"ADS_ENABLED": 1' "$data/prefs.json" || { echo "the click on agree did not land"; exit 1; }
# Drawn by the software renderer, the window shows what a headless run draws, to the bit, though
# the window draws again only the parts that change (the duck dragged, the sparkle burst).
SCRUB_WINDOW_RENDERER=software in_window "$bin" --seed 3 --data-dir "$data" --scene demo --script ./demo.script --screenshot "$work/window_demo.png"
game --seed 3 --scene demo --script ./demo.script --screenshot "$work/headless_demo.png"
cmp -s "$work/window_demo.png" "$work/headless_demo.png" || { echo "the window's picture differs from the headless one"; exit 1; }
