# A template file can be looked at on its own; --classes is the reference of scene classes.
panels="$here/../../assets/scene/panels"
expect_status 0 --scene "$panels/buttons_bar.json" --frames 3 --screenshot "$work/bar.png"
[ -s "$work/bar.png" ]
printf '{"name": "Broken", "components": [{"type": "UIButton", "onClick": [{"target": ".", "method": "Nope"}]}]}' > "$work/broken.json"
set +e
"$bin" --headless --data-dir "$data" --scene "$work/broken.json" --frames 3 2>"$work/err.txt"
got=$?
set -e
[ "$got" -eq 2 ] || { echo "expected status 2, got $got"; exit 1; }
grep -qF "broken.json: Broken: UIButton.onClick[0]: '.' has no component with a method 'Nope'" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
"$bin" --classes > "$work/classes.txt"
grep -qx "BoxCollider : Component" "$work/classes.txt"
grep -qx "  field touchable bool" "$work/classes.txt"
grep -qx "  method OnMenuButtonClicked()" "$work/classes.txt"
grep -qx "UITexture : UIWidget" "$work/classes.txt"
