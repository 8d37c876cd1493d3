# Every screen's buttons and list entries are at least 96x96 of the 1280x720 screen and lie on it.
game --seed 7 --set rewardItems=4_Cleaner,4_Mop,3_Mop --now "2024-03-03 14:05:09" --script "$(script touch_targets.script)" 2> err.txt || { cat err.txt; exit 1; }
