game --script "$(script agree.script)"
game --script "$(script menu_buttons.script)"
