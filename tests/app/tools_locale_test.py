#!/usr/bin/env python3
"""vtr-eval and vtr-match under LC_ALL with a decimal comma (Italian,
German): standard output, standard error, exit status and every file they
write are byte for byte those under LC_ALL=C. Exit status 77 (skipped) when
neither locale is installed.

usage: tools_locale_test.py --eval VTR_EVAL --match VTR_MATCH --work WORK
"""
import argparse
import locale
import os
import pathlib
import shutil
import subprocess
import sys

LOCALES = ["it_IT.UTF-8", "de_DE.UTF-8"]
LOAD_INP = "5\n80 20 -40\n95 24.5 -31\n100 25 -30.25\n110 31 -22\n130 40 -5\n"


def installed(name):
    try:
        locale.setlocale(locale.LC_ALL, name)
    except locale.Error:
        return False
    finally:
        locale.setlocale(locale.LC_ALL, "C")
    return True


def session(a, folder, lc_all):
    """Every run of the session in `folder`: (command, status, stdout, stderr),
    then each file written with its bytes."""
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "opt").mkdir(parents=True)
    (folder / "7.inp").write_text(LOAD_INP)
    env = dict(os.environ, LC_ALL=lc_all)
    band = ["--from", "90.5", "--to", "110.5"]
    runs = [
        [a.match, "--z0", "50", "--f0", "100.5", "--load", "25.5,-30.25", "--e-series", "E12",
         "--band", "90.5,110.5", "--dir", "."],
        [a.match, "--z0", "50", "--f0", "100.5", "--load-file", "7.inp", "--json"],
        [a.match, "--z0", "50", "--band", "90.5,110.5", "--optimise", "--max-elements", "2",
         "--load-model", "series:R=25.5,C=53.5p", "--tol", "2,2", "--copies", "50", "--threads", "1",
         "--dir", "opt"],
        [a.match, "--z0", "50", "--band", "90.5,110.5", "--optimise", "--max-elements", "2",
         "--load", "25.5,-30.25", "--threads", "1", "--json"],
        [a.eval, "1.vtr", *band, "--points", "21"],
        [a.eval, "1.vtr", *band, "--step", "0.25", "--csv", "out.csv", "--s1p", "out.s1p",
         "--plot", "plot.svg", "--smith", "smith.svg"],
        [a.eval, "1.vtr", *band, "--points", "11", "--monte-carlo", "50", "--tol", "2,5,5,1,1,0",
         "--threads", "1"],
        [a.eval, "1.vtr", *band, "--points", "11", "--load", "7"],
        [a.eval, "1.vtr", "--from", "2,5", "--to", "110.5", "--points", "11"],  # refused
    ]
    out = []
    for cmd in runs:
        p = subprocess.run(cmd, cwd=folder, env=env, capture_output=True, timeout=300)
        out.append((cmd[1:], p.returncode, p.stdout, p.stderr))
    for f in sorted(folder.rglob("*")):
        if f.is_file():
            out.append((str(f.relative_to(folder)), f.read_bytes()))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--eval", required=True)
    ap.add_argument("--match", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    a.eval, a.match = os.path.abspath(a.eval), os.path.abspath(a.match)
    work = pathlib.Path(a.work)
    expected = session(a, work / "C", "C")
    failures, ran = [], 0
    for name in LOCALES:
        if not installed(name):
            print(f"the locale {name} is not installed (Debian: locales-all)")
            continue
        ran += 1
        got = session(a, work / name, name)
        if len(got) != len(expected):
            failures.append(f"{name}: {len(got)} results, {len(expected)} under C")
        for g, e in zip(got, expected):
            if g != e:
                failures.append(f"{name}: {e[0]} differs from the C locale's")
    for f in failures:
        print("FAIL:", f)
    if not ran:
        return 77
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
