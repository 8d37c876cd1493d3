# The celebration sound's times, read from the recorded sounds of the run.
game --script "$(script agree.script)"
game --script "$(script finale_celebration.script)"
python3 - "$data/sounds.jsonl" <<'PY'
import json, sys
times = [e["t"] for e in map(json.loads, open(sys.argv[1])) if e.get("clip") == "celebration"]
# The scene is pushed before frame 4 and starts in it, at 4/60 s.
want = [4 / 60 + 1 + 10 * i for i in range(3)]
if len(times) != 3 or any(abs(t - w) > 0.02 for t, w in zip(times, want)):
    sys.exit(f"celebration at {times}, wanted {want}")
PY
