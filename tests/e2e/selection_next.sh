# Picking on the selection screen and going on to the washing scene of the kind picked.
game --set "lockedItems=2_Bath tub" --script "$(script agree.script)"
game --set "lockedItems=2_Bath tub" --script "$(script selection_next.script)"
