# Broken scene files, missing pictures and unreadable scripts stop the game with status 2 and a
# clear line naming what is wrong; nothing crashes.
cp -r "$here/../../assets" "$work/assets"
run_bad() {
  local want="$1"; shift
  set +e
  "$bin" --headless --data-dir "$data" --assets "$work/assets" "$@" 2>"$work/err.txt"
  local got=$?
  set -e
  [ "$got" -eq 2 ] || { echo "expected status 2, got $got"; cat "$work/err.txt"; exit 1; }
  grep -qF -- "$want" "$work/err.txt" || { echo "expected an error line with: $want"; cat "$work/err.txt"; exit 1; }
}
panel="$work/assets/scene/panels/privacy_panel.json"
cp "$panel" "$work/privacy.json"

sed -i 's/"isPopup": true/"isPopup": "yes"/' "$panel"
run_bad "privacy_panel.json: PrivacyPolicy: PrivacyPolicyPanel.isPopup: expected a boolean, got \"yes\""

cp "$work/privacy.json" "$panel"
sed -i 's/"OnOkButtonClicked"/"OnOkButtonClickd"/' "$panel"
run_bad "privacy_panel.json: PrivacyPolicy/Card/Ok: UIButton.onClick[0]: '.' has no component with a method 'OnOkButtonClickd'"

cp "$work/privacy.json" "$panel"
sed -i 's/"mainTexture": "popup_panel"/"mainTexture": "no_such_picture"/' "$panel"
run_bad "picture 'no_such_picture'"

cp "$work/privacy.json" "$panel"
echo '{"name": ' > "$panel"
run_bad "privacy_panel.json: not valid JSON"

cp "$work/privacy.json" "$panel"
printf 'wait 1\ntapp Something\n' > "$work/bad.script"
run_bad "bad.script line 2: unknown step 'tapp'" --script "$work/bad.script"

printf 'wait 0.1\ntap NoSuchButton\n' > "$work/missing.script"
set +e
"$bin" --headless --data-dir "$data" --assets "$work/assets" --script "$work/missing.script" 2>"$work/err.txt"
got=$?
set -e
[ "$got" -eq 1 ] || { echo "an unknown object in a script should give status 1, got $got"; exit 1; }
grep -qF "missing.script line 2: no object 'NoSuchButton'" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
