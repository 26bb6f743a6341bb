#!/usr/bin/env python3
"""Checks that every include of src/ points to its own folder or a lower level.

The level table is src/levels.txt, the one the build reads to link the
folders' libraries. A folder missing from the table, an include that points
upwards, or one between two folders of the same level (which the build does
not link to each other) fails the check with the file, the line and the
include.

usage: check_levels.py SRC_DIR
"""
import pathlib
import re
import sys


def read_table(src: pathlib.Path):
    """(levels, backends) from SRC_DIR/levels.txt: folder -> level, and the backend folders."""
    levels, backends = {}, set()
    for line in (src / "levels.txt").read_text().splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        levels[words[0]] = int(words[1])
        if words[2:] == ["backend"]:
            backends.add(words[0])
    return levels, backends


LEVELS, LEAVES = {}, set()
LEAF_USERS = {"app"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path: str) -> str:
    """The longest folder of the table that holds `path` (relative to src/)."""
    parts = path.split("/")[:-1]
    while parts:
        name = "/".join(parts)
        if name in LEVELS:
            return name
        parts.pop()
    return ""


def check(src: pathlib.Path) -> list[str]:
    problems = []
    for f in sorted(src.rglob("*")):
        if f.suffix not in (".h", ".cpp") or not f.is_file():
            continue
        rel = f.relative_to(src).as_posix()
        here = folder_of(rel)
        if not here:
            problems.append(f"{rel}: folder has no level in the table")
            continue
        for n, line in enumerate(f.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            there = folder_of(target)
            if not there:
                if (f.parent / target).exists() or (src / target).exists():
                    problems.append(f"{rel}:{n}: includes \"{target}\", whose folder has no level")
                continue
            if there == here:
                continue
            if there in LEAVES and here not in LEAF_USERS:
                problems.append(f"{rel}:{n}: includes \"{target}\": backend {there} is for app/ only")
            elif here in LEAVES and LEVELS[there] > LEVELS["platform"]:
                problems.append(f"{rel}:{n}: includes \"{target}\": backend {here} sees only platform/ and core/")
            elif here in LEAVES:
                continue
            elif LEVELS[there] > LEVELS[here]:
                problems.append(
                    f"{rel}:{n}: includes \"{target}\": {there}/ (level {LEVELS[there]}) "
                    f"is above {here}/ (level {LEVELS[here]})")
            elif LEVELS[there] == LEVELS[here]:
                problems.append(
                    f"{rel}:{n}: includes \"{target}\": {there}/ and {here}/ are both level "
                    f"{LEVELS[here]}, and neither links the other")
    return problems


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1])
    levels, backends = read_table(src)
    LEVELS.update(levels)
    LEAVES.update(backends)
    problems = check(src)
    for p in problems:
        print(p)
    print(f"levels: {len(problems)} include(s) against src/levels.txt" if problems
          else "levels: every include points down or within its folder")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
