game --scene tools --script "$(script tools_stage.script)"
game --scene tools --script "$(script tools_stage_no.script)"
