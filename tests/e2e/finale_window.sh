# The camera and the share button in the real window under a virtual X server: both pictures
# have the window's pixel size and show the logos.
# Sounds are recorded only headless; the rest of the camera script holds in the window too.
grep -v '^expect sound' "$(script finale_camera.script)" > camera_window.script
in_window "$bin" --data-dir "$data" --pictures-dir "$work/pics" --now "2024-03-03 14:05:09" --script camera_window.script
pic="$work/pics/Scrubtopia2/Scrubtopia2 2024-03-03_14-05-09.png"
[ -f "$pic" ] || { echo "no gallery picture from the window"; find "$work" -name '*.png'; exit 1; }
[ "$(python3 "$here/png_probe.py" "$pic" size)" = "1280 720" ] || { echo "gallery picture: $(python3 "$here/png_probe.py" "$pic" size)"; exit 1; }
[ "$(python3 "$here/png_probe.py" "$pic" at 640 660)" = "255 216 74" ] || { echo "the logos are not in the window's gallery picture"; exit 1; }
rm -rf "$data"/*
in_window "$bin" --data-dir "$data" --set grownUpGate=off --script "$(script finale_share.script)"
[ "$(python3 "$here/png_probe.py" "$data/Scrubtopia2.png" size)" = "1280 720" ] || { echo "shared picture from the window is not its size"; exit 1; }
