#!/usr/bin/env python3
"""The README's pictures are what the program draws today.

    docs_pictures_test.py --cmake CMAKE --replay VTR_REPLAY --run-dir RUN
                          --work WORK --readme README.md SCRIPT.keys...

Redraws the pictures of the key scripts (their {png FILE} snapshots, at
640 x 480) into a new folder of this run's own inside WORK (runs side by
side never share one; it is removed when all match) with
packaging/render_keys.cmake, the same way
`make docs` does, and compares each with docs/FILE pixel by pixel. Every
picture drawn must be shown by the README, at the screen's 4:3 shape.
When the program's screen changes on purpose, `make docs` redraws them.
"""

import argparse
import os
import re
import subprocess
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scripts"))
from run_script_test import CheckError, read_png_rgb  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cmake", required=True)
    ap.add_argument("--replay", required=True)
    ap.add_argument("--run-dir", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--readme", required=True)
    ap.add_argument("scripts", nargs="+")
    args = ap.parse_args()

    source = os.path.dirname(os.path.abspath(args.readme))
    docs = os.path.join(source, "docs")
    os.makedirs(args.work, exist_ok=True)
    work = tempfile.mkdtemp(prefix="run-", dir=os.path.abspath(args.work))
    out = os.path.join(work, "out")
    cmd = [args.cmake, f"-DREPLAY={os.path.abspath(args.replay)}", f"-DRUN_DIR={os.path.abspath(args.run_dir)}",
           f"-DWORK={os.path.join(work, 'run')}", f"-DOUT_DIR={out}",
           "-DSCRIPTS=" + ";".join(os.path.abspath(s) for s in args.scripts), "-DSCALE=640x480",
           "-P", os.path.join(source, "packaging", "render_keys.cmake")]
    proc = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
    if proc.returncode != 0:
        print(f"FAIL: drawing the pictures: {proc.stdout}{proc.stderr} (kept in {work})")
        return 1

    failures = []
    drawn = sorted(os.listdir(out))
    if not drawn:
        failures.append("the scripts drew no picture")
    for name in drawn:
        committed = os.path.join(docs, name)
        if not os.path.exists(committed):
            failures.append(f"docs/{name} is missing")
            continue
        try:
            w1, h1, rows1 = read_png_rgb(os.path.join(out, name))
            w2, h2, rows2 = read_png_rgb(committed)
        except CheckError as e:
            failures.append(str(e))
            continue
        if (w1, h1) != (w2, h2):
            failures.append(f"docs/{name} is {w2} x {h2}, the program draws {w1} x {h1}")
        elif rows1 != rows2:
            bad = sum(a != b for r1, r2 in zip(rows1, rows2) for a, b in zip(r1, r2))
            failures.append(f"docs/{name} differs from today's screen ({bad} bytes)")
        elif w2 * 3 != h2 * 4:
            failures.append(f"docs/{name} is not 4:3")

    with open(args.readme, encoding="utf-8") as f:
        readme = f.read()
    shown = re.findall(r"!\[[^\]]*\]\(docs/([^)\s]+)\)", readme)
    for name in drawn:
        if name not in shown:
            failures.append(f"the README does not show docs/{name}")

    for f in failures:
        print(f"FAIL: {f}")
    if failures:
        print("(after a deliberate change of the screen, `make docs` redraws docs/)")
        print(f"the pictures drawn are kept in {out}")
        return 1
    print(f"{len(drawn)} pictures match the program; the README shows {len(shown)}")
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
