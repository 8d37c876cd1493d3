game --scene tools --script "$(script tools_soap_towel.script)"
