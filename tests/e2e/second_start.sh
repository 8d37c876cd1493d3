game --script "$(script agree.script)"
game --script "$(script returning.script)"
