#!/usr/bin/env python3
"""CPU per frame of a program in a window: the whole process's CPU (all threads) of a run of
K + 600 frames minus that of a run of K frames, over 600. Used for the side-by-side figures with
Godot 3 (tools/bench.sh --peer); it starts nothing that is not on the machine already."""
import resource
import subprocess
import sys


def cpu_of(cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if out.returncode != 0:
        sys.exit(f"{' '.join(cmd)}: exit {out.returncode}\n{out.stderr[-2000:]}")
    return (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime), out.stdout


def per_frame(make_cmd, warm=60, timed=600, repeats=3):
    best = None
    for _ in range(repeats):
        short, _ = cpu_of(make_cmd(warm))
        long, _ = cpu_of(make_cmd(warm + timed))
        value = (long - short) / timed * 1000.0
        best = value if best is None else min(best, value)
    return best


def first_frame(binary, repeats=5, later=False):
    """Milliseconds from starting the program to its "First frame shown" line: best, median and
    worst of a few starts. Each first start has a fresh data folder; later starts share one that a
    start before them has used (as a player's does), so what the game keeps there counts."""
    import statistics
    import tempfile
    import time

    def once(data):
        start = time.monotonic()
        p = subprocess.Popen([binary, "--data-dir", data, "--frames", "2"], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
        shown = None
        for line in p.stdout:
            if "First frame shown" in line and shown is None:
                shown = (time.monotonic() - start) * 1000.0
        p.wait(timeout=60)
        if shown is None:
            sys.exit(f"{binary}: no \"First frame shown\" line")
        return shown

    times = []
    with tempfile.TemporaryDirectory() as kept:
        if later:
            once(kept)
        for _ in range(repeats):
            if later:
                times.append(once(kept))
            else:
                with tempfile.TemporaryDirectory() as data:
                    times.append(once(data))
    return min(times), statistics.median(times), max(times)


if __name__ == "__main__":
    if sys.argv[1] == "--first-frame":
        for later, what in ((False, "first start"), (True, "later start")):
            best, median, worst = first_frame(sys.argv[2], repeats=9, later=later)
            print(f"start to first frame shown, {what}: best {best:.0f} ms, median {median:.0f}, worst {worst:.0f} (9 starts)")
        sys.exit(0)
    label, *cmd = sys.argv[1:]
    # "{frames}" in the command is replaced by the number of frames to run.
    ms = per_frame(lambda n: [a.replace("{frames}", str(n)) for a in cmd])
    print(f"{label}: {ms:.2f} ms CPU per frame")
