game --scene tools --script "$(script tools_conditioner.script)"
