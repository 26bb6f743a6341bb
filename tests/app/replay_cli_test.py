#!/usr/bin/env python3
"""vtr-replay with scripts it cannot use: each ends the run with one line on
standard error and exit code 2, never with a crash or an endless read.

usage: replay_cli_test.py --replay VTR_REPLAY --work WORK
"""
import argparse
import os
import shutil
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--replay", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(os.path.join(a.work, "a-directory.keys"))

    cases = [
        # (script, words the one line must hold)
        ("a-directory.keys", "cannot read the script"),
        ("missing.keys", "cannot read the script"),
        ("/dev/zero", "longer than 64 MiB"),
    ]
    failures = []
    for script, words in cases:
        p = subprocess.run([a.replay, "--dir", a.work, script], cwd=a.work,
                           capture_output=True, text=True, timeout=60)
        lines = p.stderr.splitlines()
        if p.returncode != 2 or len(lines) != 1 or words not in lines[0]:
            failures.append(f"{script}: exit {p.returncode}, stderr {p.stderr!r}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
