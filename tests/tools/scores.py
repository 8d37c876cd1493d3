#!/usr/bin/env python3
"""tools/gen_music.py over small scores: a faulty one is refused with its file, line and fault
(and no clip written), and a loop comes round with what still rings at its end sounding at its start.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import loudness  # noqa: E402

HEAD = "tempo 120\nbeats 4\nvoice lead program=12\n"
# name | score after HEAD | what the error says
BAD = [
    ("unknown voice", "section a 1\nflute: C5:4\nform a\n", "t.score:5: no voice 'flute' (voices: lead)"),
    ("bar line inside a bar", "section a 2\nlead: C5:3 | C5:4 D5:1\nform a\n", "t.score:5: a bar line of lead in 'a' falls 3 beats"),
    ("part shorter than its section", "section a 1\nlead: C5:3\nform a\n", "t.score:4: lead in 'a' lasts 3 beats, the section 4"),
    ("not a note", "section a 1\nlead: H4:4\nform a\n", "t.score:5: 'H4' is not a note (such as C4, F#3, Bb5)"),
    ("note out of range", "section a 1\nlead: A9:4\nform a\n", "t.score:5: 'A9' is outside the MIDI range"),
    ("bad length", "section a 1\nlead: C5:0\nform a\n", "t.score:5: '0' is not a length in beats"),
    ("section back too soon", "returns 30\nsection a 1\nlead: C5:4\nsection b 1\nlead: D5:4\nform a b a\n",
     "section 'a' comes again 4.0 s after it began; sections return no sooner than 30 s"),
    ("unknown voice option", "voice pad progam=1\nsection a 1\nlead: C5:4\nform a\n", "t.score:4: voice pad: 'progam=1' is not one of"),
    ("chords for other bars", "section a 2\nchords: C | F | G\nlead: C5:4 | C5:4\nform a\n", "section 'a' has 2 bars, its chords 3"),
    ("not a chord", "section a 1\nchords: Cx\nlead: C5:4\nform a\n", "t.score:5: 'Cx' is not a chord"),
    ("not a number", "tempo fast\nsection a 1\nlead: C5:4\nform a\n", "t.score:4: could not convert string to float: 'fast'"),
    ("no form", "section a 1\nlead: C5:4\n", "t.score: no form line"),
    ("form names no section", "section a 1\nlead: C5:4\nform a b\n", "t.score:6: the form names 'b', which is no section"),
    ("unknown line", "sektion a 1\n", "t.score:4: 'sektion' is not a score line"),
]


def run(scores, out):
    return subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_music.py"), out, scores],
                          capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        scores, out = os.path.join(tmp, "scores"), os.path.join(tmp, "out")
        os.makedirs(scores)
        for name, body, want in BAD:
            shutil.rmtree(out, ignore_errors=True)
            with open(os.path.join(scores, "t.score"), "w") as f:
                f.write(HEAD + body)
            r = run(scores, out)
            if r.returncode == 0 or want not in r.stderr:
                failures.append(f"{name}: exit {r.returncode}, said {r.stderr.strip()!r}, not {want!r}")
            if os.path.exists(os.path.join(out, "t.wav")):
                failures.append(f"{name}: wrote a clip all the same")
        # One bar at 120 a minute, silent but for a long marimba note on its last beat.
        with open(os.path.join(scores, "t.score"), "w") as f:
            f.write("tempo 120\nbeats 4\nloop\nlevel -30\nvoice lead program=12 legato=1\n"
                    "section a 1\nlead: z:3 C4:1\nform a\n")
        r = run(scores, out)
        if r.returncode != 0:
            failures.append(f"a loop: exit {r.returncode}: {r.stderr.strip()}")
        else:
            frames, rate, channels = loudness.read_wav(os.path.join(out, "t.wav"))
            if len(frames) // channels != 2 * rate:
                failures.append(f"a loop of one bar at 120 a minute: {len(frames) // channels} frames, not {2 * rate}")
            start = frames[:int(0.05 * rate) * channels]
            rms = math.sqrt(sum(v * v for v in start) / len(start))
            if rms < 1e-3:
                failures.append(f"a loop: its first 50 ms are silent (rms {rms:.5f}): the note ringing at its end is cut")
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print(f"scores: {len(BAD)} faulty ones refused, the loop comes round")


if __name__ == "__main__":
    main()
