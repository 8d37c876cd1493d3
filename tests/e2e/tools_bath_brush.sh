game --scene tools --script "$(script tools_bath_brush.script)"
