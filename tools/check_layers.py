#!/usr/bin/env python3
"""Checks that every #include in a source tree points down the layers of its layers.txt.

Usage: check_layers.py SRC_DIR. Each file belongs to the longest listed folder its path starts
with; it may include headers of that layer and of layers listed before it. <SDL...> headers are
for backends/sdl and app alone. Prints one line per offending include and exits 1 if any.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SDL_LAYERS = {"backends/sdl", "app"}


def layer_of(path, layers):
    best = None
    for name in layers:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1])
    order = [line.strip() for line in (src / "layers.txt").read_text().splitlines()
             if line.strip() and not line.lstrip().startswith("#")]
    rank = {name: i for i, name in enumerate(order)}
    problems = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name not in rank and not any(name.startswith(folder.name + "/") for name in order):
            problems.append(f"{folder.name}/: a folder that layers.txt does not list")
    for file in sorted(src.rglob("*")):
        if file.suffix not in {".cpp", ".hpp", ".h"}:
            continue
        rel = file.relative_to(src).as_posix()
        own = layer_of(rel, order)
        if own is None:
            continue
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if kind == "<":
                if target.startswith("SDL") and own not in SDL_LAYERS:
                    problems.append(f"{rel}:{number}: {own} includes <{target}>; only backends/sdl and app use SDL")
                continue
            if "/" not in target:
                continue
            other = layer_of(target, order)
            if other is None:
                if (src / target.split("/")[0]).is_dir():
                    problems.append(f"{rel}:{number}: {own} includes {target}, in a folder layers.txt does not list")
                continue
            if rank[other] > rank[own]:
                problems.append(f"{rel}:{number}: {own} includes {target}, from {other} above it")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
