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

menu="$work/assets/scene/panels/main_menu.json"
cp "$menu" "$work/menu.json"
sed -i 's/"pressedSprite": "btn_play_pressed"/"pressedSprite": "btn_play_pressd"/' "$menu"
run_bad "main_menu.json: MainMenu/PlayButton: UIButton.pressedSprite: picture 'btn_play_pressd'"
cp "$work/menu.json" "$menu"
sed -i 's/"spriteName": "btn_store"/"spriteName": "btn_stor"/' "$menu"
run_bad "UISprite.spriteName: picture 'btn_stor'"
cp "$work/menu.json" "$menu"

mkdir -p "$work/folder.script"
run_bad "folder.script: cannot be read: it is a folder" --script "$work/folder.script"
run_bad "--now needs a local time \"YYYY-MM-DD HH:MM:SS\", not '2024-03-03 14:-1:09': it is not of the form" --now "2024-03-03 14:-1:09"
run_bad "not '2024-03-03 25:01:09': the hour 25 is not within 0-23" --now "2024-03-03 25:01:09"
run_bad "--set: no setting named 'demoVideoAds'" --set demoVideoAds=notready
run_bad "--set demoVideoAd: 'not-ready' is not a value of demoVideoAd (one of: ready, notready)" --set demoVideoAd=not-ready

# A script saved with a byte-order mark plays from its first step.
printf '\xef\xbb\xbfwait 1\nexpect state GDPRConsentPopup\n' > "$work/bom.script"
"$bin" --headless --data-dir "$data" --assets "$work/assets" --script "$work/bom.script"

# A FIFO in place of the preferences is set aside; the game starts instead of waiting for a writer.
rm -rf "$data" && mkdir -p "$data" && mkfifo "$data/prefs.json"
timeout 60 "$bin" --headless --data-dir "$data" --assets "$work/assets" --frames 5 2>"$work/err.txt" ||
  { echo "the game did not start over a FIFO in place of prefs.json"; cat "$work/err.txt"; exit 1; }
grep -qF "is damaged (it is a FIFO); moved aside to $data/prefs.json.damaged-1" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
[ -p "$data/prefs.json.damaged-1" ] && [ -f "$data/prefs.json" ]

# Numbers that used to abort the run (status 134) or never end are refused where the line is read.
rm -rf "$data" && mkdir -p "$data"
while IFS= read -r step; do
  printf 'wait 0.1\n%s\n' "$step" > "$work/numbers.script"
  run_bad "numbers.script line 2: " --script "$work/numbers.script"
done <<'STEPS'
frames nan
frames inf
frames 3000000000
expect volume 1e40
expect at PlayButton 1e40 0
wait inf
wait 1e308
hold PlayButton on PlayButton for inf
drag PlayButton onto PlayButton over 1e308
STEPS
