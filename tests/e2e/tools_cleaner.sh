game --scene tools --script "$(script tools_cleaner.script)"
