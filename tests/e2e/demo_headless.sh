# The demo scene plays headless with the same script.
cp "$(script demo.script)" ./demo.script
game --scene demo --script ./demo.script --screenshot "$work/end.png"
[ -s "$work/demo.png" ] || { echo "the script's screenshot is missing"; exit 1; }
