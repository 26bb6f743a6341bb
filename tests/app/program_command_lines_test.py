#!/usr/bin/env python3
"""The command lines of vtr and vtr-replay by the usual conventions: a table
of cases, each the exit code and the one line (or the help) it must give.
vtr reads its line before it opens a window, so no display is needed.

usage: program_command_lines_test.py --replay VTR_REPLAY [--vtr VTR] --work WORK
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--replay", required=True)
    ap.add_argument("--vtr")
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    work = tempfile.mkdtemp(dir=a.work)
    script = os.path.join(work, "empty.keys")
    open(script, "w").close()
    png = os.path.join(work, "out.png")

    # (program, arguments, exit code, what standard output or error begins with)
    cases = [
        (a.replay, ["--help"], 0, "usage: vtr-replay"),
        (a.replay, ["--version"], 0, "vtr-replay "),
        (a.replay, ["--png=" + png, "--dir", work, script], 0, ""),       # --name=value
        (a.replay, [script, "--dir=" + work], 0, ""),                    # options after the script
        (a.replay, ["--png"], 2, "vtr-replay: --png needs a value (see vtr-replay --help)"),
        (a.replay, ["--png=", script], 2, "vtr-replay: --png needs a value (see vtr-replay --help)"),
        (a.replay, ["--bogus=1", script], 2, "vtr-replay: unknown option --bogus=1 (see vtr-replay --help)"),
        (a.replay, [script, script], 2, "vtr-replay: more than one script given (see vtr-replay --help)"),
        (a.replay, [], 2, "vtr-replay: no script given (see vtr-replay --help)"),
    ]
    if a.vtr:
        cases += [
            (a.vtr, ["--help"], 0, "usage: vtr [--dir DIR]"),
            (a.vtr, ["--version"], 0, "vtr "),
            (a.vtr, ["--dir"], 2, "vtr: --dir needs a directory (see vtr --help)"),
            (a.vtr, ["--dir="], 2, "vtr: --dir needs a directory (see vtr --help)"),
            (a.vtr, ["--dir=" + os.path.join(work, "none")], 2,
             "vtr: --dir: no such directory: " + os.path.join(work, "none")),
            (a.vtr, ["--bogus"], 2, "vtr: unknown option --bogus (see vtr --help)"),
            (a.vtr, ["x"], 2, "vtr: unexpected argument x (see vtr --help)"),
        ]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    failures = []
    for program, args, code, begins in cases:
        p = subprocess.run([program, *args], cwd=work, env=env, capture_output=True, text=True, timeout=60)
        text = p.stdout if code == 0 and begins else p.stderr
        name = f"{os.path.basename(program)} {' '.join(args)}"
        if p.returncode != code or not text.startswith(begins):
            failures.append(f"{name}: exit {p.returncode}, stdout {p.stdout[:80]!r}, stderr {p.stderr[:120]!r}")
        if code == 2 and len(p.stderr.splitlines()) != 1:
            failures.append(f"{name}: not one line: {p.stderr!r}")
    if not os.path.exists(png):
        failures.append("--png=FILE wrote no picture")
    for f in failures:
        print("FAIL:", f)
    if not failures:
        shutil.rmtree(work)
        print(f"ok: {len(cases)} command lines")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
