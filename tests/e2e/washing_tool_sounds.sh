# What a child hears from the basin's tools, read from the recorded sounds: a tool's loop (scrub,
# pour, water) is silent by the time its sparkle plays, whatever the finger did during the fade,
# and each finished tool sparkles once, its burst and sound lasting 2 s.
check_sounds() {
  python3 - "$data/sounds.jsonl" "$1" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
run = sys.argv[2]
loops = {e["channel"] for e in events if e["what"] == "loop" and e["clip"] in ("soap", "brush", "shower")}
if len(loops) != 1:
    sys.exit(f"{run}: the tools' loops played on channels {loops}, not on one loop channel")
loop = loops.pop()
shines = [e for e in events if e["clip"] == "shine" and e["what"] == "play"]
for s in shines:
    # The loop channel as it stands once everything of that moment has happened.
    last = [e for e in events if e["channel"] == loop and e["t"] <= s["t"] + 1e-6][-1]
    if last["what"] != "stop":
        sys.exit(f"{run}: the {last['clip']} loop still plays when the shine plays at {s['t']:.2f} s")
if len(shines) != 3:
    sys.exit(f"{run}: the shine played {len(shines)} times, at {[round(s['t'], 2) for s in shines]}, not once for each of 3 tools")
for s in shines:
    stop = [e for e in events if e["channel"] == s["channel"] and e["what"] == "stop" and e["t"] > s["t"]]
    if not stop or abs(stop[0]["t"] - s["t"] - 2) > 0.02:
        sys.exit(f"{run}: the shine of {s['t']:.2f} s stopped at {stop[0]['t'] if stop else 'no time'}, not 2 s later")
PY
}
game --script "$(script washing_take_again.script)"
check_sounds "let go in the fade, taken again"
rm -rf "$data" && mkdir -p "$data"
game --script "$(script washing_held_through.script)"
check_sounds "held through the fade"
