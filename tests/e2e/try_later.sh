# The try-later path of the desktop video stand-in, over the selection screen.
game --set lockedItems=1_Basin --script "$(script agree.script)"
game --set lockedItems=1_Basin --set demoVideoAd=notready --script "$(script try_later.script)"
