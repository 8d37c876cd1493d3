#!/usr/bin/env python3
"""The game's own window on the tidying screen, reached as a player does (consent, Play): the
process's peak resident memory, and its CPU a frame (all threads) while the screen stands still
and while the duck is dragged slowly across the floor. CPU a frame is the CPU of a run that stays
11 s on the screen minus that of one that stays 1 s, over the 600 frames between.
Needs a display (tools/bench.sh starts a virtual one).
  bench/window_cost.py BINARY [WxH ...]   (default 1280x720 2520x1080)"""
import os
import subprocess
import sys
import tempfile

REACH = "wait 0.5\ntap PanelContainer/Agree\nanswer gate\nwait 1.2\ntap PlayButton\nwait 3\n"
KINDS = {
    "still": lambda s: f"wait {s}\n",
    "dragging": lambda s: f"drag Items/Duck onto Places/SlippersPlace over {s}\n",
}


def run(binary, size, script):
    """(peak resident MB, CPU seconds) of one run of the game with this script."""
    with tempfile.TemporaryDirectory() as data:
        path = os.path.join(data, "run.script")
        with open(path, "w") as f:
            f.write(script)
        p = subprocess.Popen([binary, "--data-dir", data, "--script", path, "--size", size],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        err = p.stderr.read()
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            sys.exit(f"{binary} --size {size}: exit {p.returncode}\n{err.decode(errors='replace')[-2000:]}")
        return usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


def main():
    binary = sys.argv[1]
    sizes = sys.argv[2:] or ["1280x720", "2520x1080"]
    for size in sizes:
        peaks = [run(binary, size, REACH + "wait 5\n")[0] for _ in range(3)]
        print(f"{size}: peak resident memory on the tidying screen {min(peaks):.1f}-{max(peaks):.1f} MB (3 runs)")
        for kind, tail in KINDS.items():
            per_frame = []
            for _ in range(3):
                short = run(binary, size, REACH + tail(1))[1]
                long = run(binary, size, REACH + tail(11))[1]
                per_frame.append((long - short) / 600 * 1000)
            print(f"{size}: CPU a frame, tidying screen {kind}: {min(per_frame):.2f}-{max(per_frame):.2f} ms (3 pairs of runs)")


if __name__ == "__main__":
    main()
