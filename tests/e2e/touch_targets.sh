# Every screen's buttons and list entries are at least 96x96 of the 720-high design area, lie
# wholly on the screen and overlap no other, at 4:3, 16:10, 16:9, 20:9 and 21:9.
for size in 1024x768 1280x800 1280x720 2400x1080 2520x1080; do
  rm -rf "$data"; mkdir -p "$data"
  game --size "$size" --seed 7 --set rewardItems=4_Cleaner,4_Mop,3_Mop --now "2024-03-03 14:05:09" \
    --script "$(script touch_targets.script)" 2> err.txt || { echo "at $size:"; cat err.txt; exit 1; }
done
