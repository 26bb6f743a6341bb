#!/usr/bin/env python3
"""Checks that every include of src/ points to the same level or a lower one.

The level table below is the one place where the folders' order is written.
A folder missing from the table, or an include that points upwards, fails
the check with the file, the line and the include.

usage: check_levels.py SRC_DIR
"""
import pathlib
import re
import sys

# Lowest first. A backend folder under platform/ is a leaf: only app/ may
# include it, and it sees only the levels of platform/ and below.
LEVELS = {
    "core": 1,
    "platform": 2,
    "platform/headless": 2,
    "platform/sdl2": 2,
    "platform/web": 2,
    "chart": 3,
    "network": 4,
    "editing": 5,
    "analysis": 6,
    "io": 6,
    "calculator": 7,
    "app": 8,
}
LEAVES = {"platform/headless", "platform/sdl2", "platform/web"}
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
            elif LEVELS[there] > LEVELS[here]:
                problems.append(
                    f"{rel}:{n}: includes \"{target}\": {there}/ (level {LEVELS[there]}) "
                    f"is above {here}/ (level {LEVELS[here]})")
    return problems


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(pathlib.Path(sys.argv[1]))
    for p in problems:
        print(p)
    print(f"{'levels: ' + str(len(problems)) + ' upward include(s)' if problems else 'levels: every include points down or sideways within its folder'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
