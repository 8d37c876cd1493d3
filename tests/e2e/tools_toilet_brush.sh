game --scene tools --script "$(script tools_toilet_brush.script)"
