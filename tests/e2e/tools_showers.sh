game --scene tools --script "$(script tools_showers.script)"
