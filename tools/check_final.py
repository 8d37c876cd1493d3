#!/usr/bin/env python3
"""Lists the components in a source tree that nobody derives from and that are not `final`.

Usage: check_final.py SRC_DIR [MORE_DIRS...]. A component is a class that reaches Component
through its bases; a leaf is one no class in SRC_DIR or MORE_DIRS (tests, benchmarks) names as a
base. Only classes declared in SRC_DIR are checked. Prints one line per leaf without `final` and
exits 1 if any.
"""
import pathlib
import re
import sys

COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
DECLARATION = re.compile(r'\b(?:class|struct)\s+(\w+)\s*(final\s*)?:(?!:)\s*([^{;()]*)\{')
ACCESS = re.compile(r'\b(?:public|protected|private|virtual)\b')


def base_name(text):
    text = ACCESS.sub('', text)
    text = re.sub(r'<.*', '', text, flags=re.S)
    return text.split('::')[-1].strip()


def split_bases(text):
    parts, depth, current = [], 0, ''
    for ch in text:
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(current)
            current = ''
        else:
            current += ch
    parts.append(current)
    return [base_name(p) for p in parts if p.strip()]


def declarations(folder):
    for file in sorted(folder.rglob('*')):
        if file.suffix not in {'.cpp', '.hpp', '.h'}:
            continue
        text = STRING.sub('""', COMMENT.sub(' ', file.read_text()))
        for m in DECLARATION.finditer(text):
            line = text.count('\n', 0, m.start()) + 1
            yield m.group(1), bool(m.group(2)), split_bases(m.group(3)), file, line


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1])
    bases, checked, derived = {}, [], set()
    for i, folder in enumerate(pathlib.Path(a) for a in sys.argv[1:]):
        for name, final, names, file, line in declarations(folder):
            bases.setdefault(name, set()).update(names)
            derived.update(names)
            if i == 0:
                checked.append((name, final, file.relative_to(src).as_posix(), line))

    def is_component(name, seen=frozenset()):
        if name == 'Component':
            return True
        return any(is_component(b, seen | {name}) for b in bases.get(name, ()) if b not in seen)

    problems = [f'{path}:{line}: {name} is a leaf component without final'
                for name, final, path, line in checked
                if not final and name not in derived and name != 'Component' and is_component(name)]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
