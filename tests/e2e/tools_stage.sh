game --scene tools --script "$(script tools_stage.script)"
