# The cleaner's pace in the three washing scenes.
game --script "$(script washing_cleaner.script)"
