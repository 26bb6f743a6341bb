#!/usr/bin/env python3
"""vtr-replay with scripts it cannot use: each ends the run with one line on
standard error and exit code 2, never with a crash or an endless read.

usage: replay_cli_test.py --replay VTR_REPLAY --work WORK

The run works in a new folder of its own inside WORK (runs side by side
never share one), removed when every case passed.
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
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    work = tempfile.mkdtemp(prefix="run-", dir=a.work)
    os.makedirs(os.path.join(work, "a-directory.keys"))

    cases = [
        # (script, words the one line must hold)
        ("a-directory.keys", "cannot read the script"),
        ("missing.keys", "cannot read the script"),
        ("/dev/zero", "longer than 64 MiB"),
    ]
    failures = []
    for script, words in cases:
        p = subprocess.run([a.replay, "--dir", work, script], cwd=work,
                           capture_output=True, text=True, timeout=60)
        lines = p.stderr.splitlines()
        if p.returncode != 2 or len(lines) != 1 or words not in lines[0]:
            failures.append(f"{script}: exit {p.returncode}, stderr {p.stderr!r}")
    for f in failures:
        print("FAIL:", f)
    if failures:
        print("the run is kept in", work)
        return 1
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
