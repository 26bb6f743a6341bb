#!/usr/bin/env python3
"""vtr-match end to end: bad input, the table and JSON, the net files and
their numbers, load files, and one net file opened with ctrl-R by the
headless driver with its path ending at the chart centre; --optimise's bad
input, search output and Ctrl-C; runs killed while they write (both modes)
leave only whole net files.

usage: vtr_match_cli_test.py --match VTR_MATCH --replay VTR_REPLAY --run-dir RUN --work WORK

The run works in a new folder of its own inside WORK (runs side by side
never share one), removed when every check passed.
"""
import argparse
import json
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(match, args, cwd=None):
    p = subprocess.run([match] + args, capture_output=True, text=True, timeout=120, cwd=cwd)
    return p.returncode, p.stdout, p.stderr


def files_in(d):
    return sorted(f for f in os.listdir(d) if f.endswith(".vtr"))


def fresh(d):
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


def optimise_checks(match, work, evaluate):
    """--optimise: bad input (one line, exit 2, nothing written), the JSON of
    a search with its net files, and Ctrl-C during a long search (exit 130,
    the progress bar --progress asks for on standard error, no file
    written)."""
    a = argparse.Namespace(match=match, eval=evaluate)
    load = ["--load-model", "parallel:R=200,C=10p"]
    base = ["--optimise", "--z0", "50", "--band", "300,500"]

    # --- bad input ---
    bad_dir = fresh(os.path.join(work, "bad"))
    cases = [
        ("F1 > F2", ["--optimise", "--z0", "50", "--band", "500,300"] + load),
        ("F1 = F2", ["--optimise", "--z0", "50", "--band", "300,300"] + load),
        ("no band", ["--optimise", "--z0", "50"] + load),
        ("0 elements", base + load + ["--max-elements", "0"]),
        ("9 elements", base + load + ["--max-elements", "9"]),
        ("topology letter", base + load + ["--topology", "LS,XP"]),
        ("topology connection", base + load + ["--topology", "LS,CQ"]),
        ("model part", base + ["--load-model", "parallel:R=100,Q=3p"]),
        ("model without R", base + ["--load-model", "series:C=5p"]),
        ("model form", base + ["--load-model", "shunt:R=100"]),
        ("Q 0", base + load + ["--q-l", "0"]),
        ("Q negative", base + load + ["--q-c", "-5"]),
        ("one tolerance", base + load + ["--tol", "5"]),
        ("rank yield without --tol", base + load + ["--rank", "yield"]),
        ("unknown option", base + load + ["--frobnicate", "1"]),
        ("two loads", base + load + ["--load", "20,5"]),
    ]
    for what, args in cases:
        p = subprocess.run([a.match] + args + ["--dir", bad_dir], capture_output=True, text=True, timeout=60)
        lines = p.stderr.splitlines()
        check(p.returncode == 2, "%s: exit %d, want 2" % (what, p.returncode))
        check(len(lines) == 1 and lines[0].startswith("vtr-match: "), "%s: stderr %r" % (what, p.stderr))
        check(p.stdout == "", "%s: stdout %r" % (what, p.stdout))
    check(os.listdir(bad_dir) == [], "bad input wrote %s" % os.listdir(bad_dir))
    # A taken number is kept without --force, replaced with it.
    taken = fresh(os.path.join(work, "taken"))
    with open(os.path.join(taken, "2.vtr"), "w") as f:
        f.write("mine\n")
    one = base + load + ["--topology", "LP,LS/LS,LP", "--dir", taken, "--first", "1"]
    p = subprocess.run([a.match] + one, capture_output=True, text=True, timeout=60)
    check(p.returncode == 2 and "exists" in p.stderr and os.listdir(taken) == ["2.vtr"],
          "taken: exit %d %r %s" % (p.returncode, p.stderr, os.listdir(taken)))
    p = subprocess.run([a.match] + one + ["--force"], capture_output=True, text=True, timeout=60)
    with open(os.path.join(taken, "2.vtr")) as f:
        check(p.returncode == 0 and f.read().startswith("VTRNET"), "--force: exit %d %r" % (p.returncode, p.stderr))

    # --- a search: JSON and its net files ---
    d = fresh(os.path.join(work, "search"))
    p = subprocess.run([a.match] + base + load + ["--topology", "LP,LS/LS,LP/CS,LP", "--e-series", "E24",
                                                  "--tol", "5,5", "--copies", "300", "--swr-limit", "6",
                                                  "--q-l", "80", "--dir", d, "--json"],
                       capture_output=True, text=True, timeout=120)
    check(p.returncode == 0, "search: exit %d %s" % (p.returncode, p.stderr))
    try:
        out = json.loads(p.stdout)
    except ValueError:
        out = {}
        check(False, "search: not JSON: %r" % p.stdout[:200])
    nets = out.get("networks", [])
    check(len(nets) == 3, "search: %d networks" % len(nets))
    check(abs(out.get("bode_fano_gamma", 0) - math.exp(-1.25)) < 1e-6, "search: bound %r" % out.get("bode_fano_gamma"))
    check(out.get("frequencies", 0) >= 101, "search: %r frequencies" % out.get("frequencies"))
    worst = [n["e_series_worst_swr"] for n in nets]
    check(worst == sorted(worst), "search: not ranked by the E24 worst SWR: %r" % worst)
    for n in nets:
        t = n["topology"]
        check(len(n["elements"]) == 2, "%s: %d elements" % (t, len(n["elements"])))
        check(n["worst_swr"] > 1 and 0 <= n["yield_percent"] <= 100, "%s: %r" % (t, n))
        check(os.path.isfile(n["path"]), "%s: no net file %s" % (t, n["path"]))
        for e in n["elements"]:
            check(e["loss_ohm"] > 0 if e["kind"] == "L" else e["loss_ohm"] == 0, "%s: loss %r" % (t, e))
    check(sorted(os.listdir(d)) == sorted(n["file"] for n in nets), "search: files %s" % os.listdir(d))
    # --- lossy parts: vtr-eval of every written file gives the listed worst
    # SWR, series and shunt parts with their ESR alike ---
    d = fresh(os.path.join(work, "lossy"))
    p = subprocess.run([a.match] + base + load + ["--max-elements", "3", "--q-l", "30", "--q-c", "200",
                                                  "--dir", d, "--json"],
                       capture_output=True, text=True, timeout=120)
    out = json.loads(p.stdout) if p.returncode == 0 else {}
    nets = out.get("networks", [])
    check(len(nets) >= 20, "lossy: exit %d, %d networks" % (p.returncode, len(nets)))
    lossy = set()
    for n in nets:
        for e in n["elements"]:
            if e["loss_ohm"] > 0:
                lossy.add(e["connection"])
        check(n["loss_in_net_file"], "lossy %s: loss not written" % n["topology"])
        q = subprocess.run([a.eval, n["path"], "--from", "300", "--to", "500", "--points",
                            str(out["frequencies"]), "-q", "--csv", "-"], capture_output=True, text=True, timeout=60)
        swr = [float(row.split(",")[5]) for row in q.stdout.splitlines()[1:]]
        worst = max(swr) if swr else 0
        check(abs(worst - n["worst_swr"]) <= 1e-9 * n["worst_swr"],
              "lossy %s: vtr-eval worst SWR %r, listed %r" % (n["topology"], worst, n["worst_swr"]))
    check(lossy == {"S", "P"}, "lossy: loss in %s parts only" % lossy)
    # A matched load: the one empty network.
    p = subprocess.run([a.match, "--optimise", "--z0", "50", "--band", "100,200", "--load", "50,0", "--json"],
                       capture_output=True, text=True, timeout=60)
    out = json.loads(p.stdout) if p.returncode == 0 else {}
    check(out.get("matched") is True and [n["elements"] for n in out.get("networks", [])] == [[]],
          "matched: %r" % p.stdout[:300])
    # The table names each file and the bound.
    p = subprocess.run([a.match] + base + load + ["--topology", "LP,LS"], capture_output=True, text=True, timeout=60)
    check(p.returncode == 0 and "Bode-Fano bound" in p.stdout and "LP,LS" in p.stdout, "table: %r" % p.stdout)

    # --- Ctrl-C: nothing written ---
    d = fresh(os.path.join(work, "interrupted"))
    proc = subprocess.Popen([a.match] + base + load + ["--max-elements", "8", "--dir", d, "--progress"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # Interrupt once the bar shows (the search is running), whatever the load.
    err = b""
    deadline = time.monotonic() + 60
    while b"topologies [" not in err and time.monotonic() < deadline and proc.poll() is None:
        err += os.read(proc.stderr.fileno(), 256)
    proc.send_signal(signal.SIGINT)
    stdout, rest = proc.communicate(timeout=120)
    stdout, stderr = stdout.decode(), (err + rest).decode()
    check(proc.returncode == 130, "interrupted: exit %d" % proc.returncode)
    check("vtr-match: topologies [" in stderr, "interrupted: no progress bar: %r" % stderr[:200])
    check("nothing written" in stderr, "interrupted: %r" % stderr[-200:])
    check(stdout == "" and os.listdir(d) == [], "interrupted: wrote %r %s" % (stdout[:100], os.listdir(d)))



def conventions_checks(match, work):
    """The command line by the usual conventions, in both modes: --name=value
    as --name value, -q without the notes and the "listed only" line (errors
    still said), and the words of a bad line as before."""
    s1p = os.path.join(work, "partly.s1p")
    with open(s1p, "w") as f:
        f.write("# MHz S RI R 50\n90 0.2 0.1\n110 0.3 0.1\n")
    base = ["--z0", "50", "--f0", "100"]
    opt = ["--optimise", "--z0", "50", "--band", "300,500", "--load-model", "parallel:R=200,C=10p",
           "--max-elements", "1"]
    note = "vtr-match: %s: the data cover 90 .. 110 MHz; outside, the end point is held\n" % s1p
    listed = "\nlisted only: --dir DIR writes each network as a net file N.vtr there\n"
    cases = [
        # args, exit, standard output (its end, or None), standard error (exactly)
        (["--z0=50", "--f0=100", "--load=25,-30"], 0, listed, ""),
        (["--load", "25,-30"] + base + ["-q"], 0, "\n", ""),
        (base + ["--load-file", s1p, "--band=80,120"], 0, listed, note),
        (base + ["--load-file=" + s1p, "--band", "80,120", "--quiet"], 0, "\n", ""),
        (["--z0", "50", "--f0", "125", "--load-file", s1p, "-q"], 2, "", None),
        (opt + ["--load-model=parallel:R=200,C=10p"], 0, listed, ""),
        (opt + ["-q"], 0, "\n", ""),
        (base + ["--load="], 2, "", "vtr-match: --load needs a value\n"),
        (base + ["--load", "25,-30", "--frob"], 2, "", "vtr-match: unknown option --frob (see vtr-match --help)\n"),
        (base + ["--load", "25,-30", "extra"], 2, "", "vtr-match: unexpected argument extra (see vtr-match --help)\n"),
        (base + ["--load", "25,-30", "--f0=0"], 2, "", "vtr-match: --f0 wants a number above 0: 0\n"),
        (opt + ["--frob"], 2, "", "vtr-match: unknown option --frob with --optimise (see vtr-match --help)\n"),
        (opt + ["--band"], 2, "", "vtr-match: --band needs a value\n"),
        # A load file is known by its name's ending: standard input has none.
        (base + ["--load-file", "-"], 2, "", "vtr-match: -: the load file must end in .inp, .s1p or .s2p\n"),
    ]
    for args, code, out_end, err in cases:
        rc, out, got = run(match, args)
        check(rc == code, f"{args}: exit {rc}, want {code}: {got!r}")
        check(out.endswith(out_end) and (listed not in out or out_end == listed), f"{args}: stdout {out[-200:]!r}")
        if err is None:
            check(got.count("\n") == 1 and "wholly outside" in got, f"{args}: stderr {got!r}")
        else:
            check(got == err, f"{args}: stderr {got!r}, want {err!r}")
    # Both forms of a value give the same listing.
    same = [run(match, ["--z0", "50", "--f0", "100", "--load", "25,-30", "--json"]),
            run(match, ["--json", "--load=25,-30", "--f0=100", "--z0=50"])]
    check(same[0] == same[1] and same[0][0] == 0, "--name=value and --name value differ")
    # A search of some seconds into a pipe: no bar unless --progress asks
    # for it, with -q too. Too short a run proves nothing: the smallest
    # search that takes long enough on this build (a sanitizer build is
    # many times slower than a release one).
    for extra, bar in (([], False), (["-q", "--progress"], True)):
        for parts in ("3", "4"):
            start = time.monotonic()
            rc, _, got = run(match, opt[:-1] + [parts, "--threads", "1", "--json"] + extra)
            if time.monotonic() - start >= 1.5:
                check(rc == 0 and ("vtr-match: topologies [" in got) == bar,
                      f"{extra}: exit {rc}, stderr {got[:200]!r}")
                break


def kill_checks(match):
    """Runs killed (SIGKILL) at moments spread over a whole run, in both
    modes: every N.vtr left is whole, byte for byte a file an uninterrupted
    run writes; what else a kill leaves is a temporary the numbering does
    not count; a run afterwards writes its files under the next free
    numbers. Bounded in time whatever the load of the machine."""
    modes = [
        ("closed forms", ["--z0", "50", "--f0", "100", "--load", "25,-30", "--e-series", "E12"], 40),
        ("--optimise", ["--optimise", "--z0", "50", "--band", "300,500", "--load-model", "parallel:R=200,C=10p",
                        "--max-elements", "2", "--threads", "2"], 30),
    ]
    for what, args, kills in modes:
        d = tempfile.mkdtemp(prefix="vtr_match_kill_")
        try:
            ref = os.path.join(d, "ref")
            killed = os.path.join(d, "killed")
            os.makedirs(ref)
            os.makedirs(killed)
            start = time.monotonic()
            rc = subprocess.run([match] + args + ["--dir", ref], capture_output=True, timeout=60).returncode
            took = time.monotonic() - start
            whole = set()
            for f in files_in(ref):
                with open(os.path.join(ref, f), "rb") as fh:
                    whole.add(fh.read())
            check(rc == 0 and whole, "%s: reference run exit %d, %d files" % (what, rc, len(whole)))
            deadline = time.monotonic() + 4
            for i in range(kills):
                if time.monotonic() > deadline:
                    break
                proc = subprocess.Popen([match] + args + ["--dir", killed], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
                time.sleep(took * 1.2 * (i * 37 % 41) / 40)
                proc.kill()
                proc.wait()
            names = os.listdir(killed)
            numbered = [n for n in names if re.fullmatch(r"[1-9][0-9]*\.vtr", n)]
            for n in names:
                check(n in numbered or ".vtr-part-" in n, "%s: %s is neither a net file nor a temporary" % (what, n))
            broken = []
            for n in numbered:
                with open(os.path.join(killed, n), "rb") as fh:
                    if fh.read() not in whole:
                        broken.append(n)
            check(not broken, "%s: %d of %d net files not whole: %s" % (what, len(broken), len(numbered),
                                                                          sorted(broken)[:10]))
            # The next run counts only the net files.
            p = subprocess.run([match] + args + ["--dir", killed, "--json"], capture_output=True, text=True,
                               timeout=60)
            out = json.loads(p.stdout) if p.returncode == 0 else {}
            files = [s["file"] for s in out.get("solutions", out.get("networks", []))]
            numbers = [int(f[:-4]) for f in files]
            free = [k for k in range(1, max(numbers or [1]) + 1) if "%d.vtr" % k not in numbered]
            check(p.returncode == 0 and numbers and numbers == free[-len(numbers):] and
                  numbers == list(range(numbers[0], numbers[0] + len(numbers))),
                  "%s: after the kills: exit %d, files %s" % (what, p.returncode, files[:5]))
        finally:
            shutil.rmtree(d, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--match", required=True)
    ap.add_argument("--replay", required=True)
    ap.add_argument("--eval", required=True)
    ap.add_argument("--run-dir", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    work = tempfile.mkdtemp(prefix="run-", dir=a.work)
    m = a.match
    base = ["--z0", "50", "--f0", "100"]

    # --- bad input: one line on stderr, exit 2, nothing written ---
    out_dir = fresh(os.path.join(work, "bad"))
    with open(os.path.join(work, "x.txt"), "w") as f:
        f.write("1\n100 50 0\n")
    with open(os.path.join(work, "broken.s1p"), "w") as f:
        f.write("# MHz S RI R 50\n100 0.1\n")
    with open(os.path.join(work, "empty.inp"), "w") as f:
        f.write("0\n")
    with open(os.path.join(work, "short.inp"), "w") as f:
        f.write("1\n100 -5 3\n")  # R <= 0 at f0
    # devices under a load file's name, which would be read for ever
    os.symlink("/dev/zero", os.path.join(work, "zero.inp"))
    os.symlink("/dev/zero", os.path.join(work, "zero.s1p"))
    bad = [
        [],
        ["--z0", "0", "--f0", "100", "--load", "25,-30"],
        ["--z0", "-50", "--f0", "100", "--load", "25,-30"],
        ["--z0", "5O", "--f0", "100", "--load", "25,-30"],
        base + ["--load", "25,+-30"],
        ["--z0", "0x32", "--f0", "100", "--load", "25,-30"],
        ["--z0", "50", "--f0", "0", "--load", "25,-30"],
        ["--z0", "50", "--f0", "1e999", "--load", "25,-30"],
        ["--z0", "50", "--f0", "nan", "--load", "25,-30"],
        base + ["--load", "0,5"],
        base + ["--load", "-1,2"],
        base + ["--load", "abc"],
        base + ["--load", "25"],
        base + ["--load", "25,-30,7"],
        base + ["--load", "25,-30", "--bogus"],
        base + ["--load", "25,-30", "extra"],
        base + ["--load", "25,-30", "--line", "0,1"],
        base + ["--load", "25,-30", "--line", "50,0"],
        base + ["--load", "25,-30", "--band", "110,90"],
        base + ["--load", "25,-30", "--band", "0,90"],
        base + ["--load", "25,-30", "--e-series", "E10"],
        base + ["--load", "25,-30", "--first", "0"],
        base + ["--load", "25,-30", "--first", "1.5"],
        base + ["--load", "25,-30", "--first", "1000000"],
        base + ["--load", "25,-30", "--first", "999990"],  # 14 files do not fit
        base + ["--load", "25,-30", "--dir", os.path.join(work, "missing")],
        base + ["--load", "25,-30", "--f0"],
        ["--z0", "50", "--load", "25,-30"],
        base,
        base + ["--load", "25,-30", "--load-file", os.path.join(work, "x.txt")],
        base + ["--load-file", os.path.join(work, "missing.inp")],
        base + ["--load-file", os.path.join(work, "x.txt")],
        base + ["--load-file", os.path.join(work, "broken.s1p")],
        base + ["--load-file", os.path.join(work, "empty.inp")],
        base + ["--load-file", os.path.join(work, "short.inp")],
        base + ["--load-file", os.path.join(work, "zero.inp")],
        base + ["--load-file", os.path.join(work, "zero.s1p")],
    ]
    for args in bad:
        if "--dir" not in args:
            args = args + ["--dir", out_dir]
        rc, out, err = run(m, args)
        check(rc == 2, f"{args}: exit {rc}, wanted 2")
        check(out == "", f"{args}: stdout {out!r}")
        check(err.count("\n") == 1 and err.startswith("vtr-match: "), f"{args}: stderr {err!r}")
    check(files_in(out_dir) == [], f"bad input wrote {files_in(out_dir)}")

    # --- a listing that cannot be written is no success ---
    d = fresh(os.path.join(work, "full"))
    for args in (base + ["--load", "25,-30", "--dir", d], base + ["--load", "25,-30", "--dir", d, "--json"],
                 base + ["--load", "50,0", "--dir", d], ["--help"]):
        with open("/dev/full", "w") as full:
            p = subprocess.run([m] + args, stdout=full, stderr=subprocess.PIPE, text=True, timeout=120)
        check(p.returncode == 1, f"{args} to /dev/full: exit {p.returncode}, wanted 1")
        check(p.stderr.startswith("vtr-match: standard output: ") and p.stderr.count("\n") == 1,
              f"{args} to /dev/full: stderr {p.stderr!r}")
        # the files are unusable without the listing that says which is which
        check(files_in(d) == [], f"{args} to /dev/full left {files_in(d)}")

    # --- help, version, a matched load ---
    rc, out, _ = run(m, ["--help"])
    check(rc == 0 and out.startswith("usage: vtr-match"), "--help")
    rc, out, _ = run(m, ["--version"])
    check(rc == 0 and re.fullmatch(r"vtr-match \d+\.\d+\.\d+\n", out) is not None, f"--version {out!r}")
    d = fresh(os.path.join(work, "matched"))
    rc, out, _ = run(m, base + ["--load", "50,0", "--dir", d])
    check(rc == 0 and "already matched" in out and files_in(d) == [], f"matched load: {rc} {out!r}")

    # --- JSON, files, ranking by bandwidth ---
    d = fresh(os.path.join(work, "nets"))
    rc, out, err = run(m, base + ["--load", "25,-30", "--dir", d, "--json", "--e-series", "E12"])
    check(rc == 0, f"json run: exit {rc} {err}")
    doc = json.loads(out)
    sols = doc["solutions"]
    check(len(sols) == 14, f"{len(sols)} solutions for 25-j30")
    check(files_in(d) == sorted(f"{i}.vtr" for i in range(1, 15)), f"files {files_in(d)}")
    check([s["file"] for s in sols] == [f"{i}.vtr" for i in range(1, 15)], "file numbers follow the rank")
    widths = [s["band"]["width_mhz"] for s in sols]
    check(widths == sorted(widths, reverse=True), f"not ranked by bandwidth: {widths}")
    fams = {s["family"] for s in sols}
    check(fams == {"L-section", "single stub", "quarter-wave"}, f"families {fams}")
    e12 = [1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2, 10.0]
    for s in sols:
        check(abs(s["swr_f0"] - 1) < 1e-8, f"{s['file']}: SWR at f0 {s['swr_f0']}")
        check(s["band"]["low_mhz"] < 100 < s["band"]["high_mhz"], f"{s['file']}: band {s['band']}")
        check(s["worst_swr"] is None, "worst SWR without --band")
        for e in s["elements"]:
            if e["kind"] in ("L", "C"):
                v = e["e_series_value"]
                mant = v / 10 ** math.floor(math.log10(v))
                check(any(abs(mant - x) < 1e-9 for x in e12), f"{v} not in E12")
        if s["family"] == "L-section":
            check(s["e_series_swr_f0"] >= 1, "E12 SWR")
    with open(os.path.join(d, "1.vtr"), "rb") as f:
        text = f.read()
    check(text.count(b"\r\n") == 127 and text.count(b"\n") == 127, "127 CR LF lines")

    # the next run takes the first free numbers; --first writes where asked
    rc, out, _ = run(m, base + ["--load", "25,-30", "--dir", d, "--json"])
    check([s["file"] for s in json.loads(out)["solutions"]] == [f"{i}.vtr" for i in range(15, 29)],
          "second run from 15")
    os.remove(os.path.join(d, "3.vtr"))
    rc, out, _ = run(m, base + ["--load", "100,0", "--dir", d, "--json"])
    n = len(json.loads(out)["solutions"])
    check(json.loads(out)["solutions"][0]["file"] == "29.vtr", f"a gap too small is skipped ({n} files)")
    rc, out, _ = run(m, base + ["--load", "100,0", "--dir", d, "--json", "--first", "3", "--force"])
    check(rc == 0 and json.loads(out)["solutions"][0]["file"] == "3.vtr", "--first 3 --force")

    # --- every name checked before the first file is written ---
    d5 = fresh(os.path.join(work, "targets"))
    with open(os.path.join(d5, "1.vtr"), "w") as f:
        f.write("the user's own\n")
    os.makedirs(os.path.join(d5, "3.vtr"))
    os.symlink(os.path.join(work, "x.inp"), os.path.join(d5, "5.vtr"))
    with open(os.path.join(work, "x.inp"), "w") as f:
        f.write("1\n100 25 -30\n")
    load = base + ["--load", "25,-30", "--dir", d5]
    for args, words in ((load + ["--first", "1"], "1.vtr exists"),
                        (load + ["--first", "1", "--force"], "3.vtr: is a directory"),
                        (base + ["--load-file", os.path.join(work, "x.inp"), "--dir", d5, "--first", "4", "--force"],
                         "5.vtr: is an input"),
                        (load + ["--force"], "--force goes with --first")):
        rc, out, err = run(m, args)
        check(rc == 2 and words in err and out == "", f"{args}: exit {rc}, {err!r}")
        check(sorted(os.listdir(d5)) == ["1.vtr", "3.vtr", "5.vtr"], f"{args} wrote {os.listdir(d5)}")
        with open(os.path.join(d5, "1.vtr")) as f:
            check(f.read() == "the user's own\n", f"{args} replaced 1.vtr")

    # --- ranking by the worst SWR in a band; the table ---
    d2 = fresh(os.path.join(work, "band"))
    rc, out, _ = run(m, base + ["--load", "25,-30", "--dir", d2, "--json", "--band", "95,105"])
    worst = [s["worst_swr"] for s in json.loads(out)["solutions"]]
    check(worst == sorted(worst) and worst[0] >= 1, f"not ranked by worst SWR: {worst}")
    rc, out, _ = run(m, base + ["--load", "25,-30", "--dir", d2, "--band", "95,105", "--e-series", "E24"])
    check(rc == 0 and out.startswith("Z0 50 ohm, f0 100 MHz, load 25 - j30 ohm"), f"table head {out[:80]!r}")
    check("worst SWR" in out and "E24" in out and "15.vtr" in out, "table body")

    # --- load files: the load at f0 from the table ---
    d3 = fresh(os.path.join(work, "loadfile"))
    with open(os.path.join(d3, "12.inp"), "w") as f:
        f.write("3\n90,80,10\n100,100,-20\n110,120,-10\n")
    with open(os.path.join(d3, "13.s1p"), "w") as f:
        f.write("! 100 - j20 ohm at 100 MHz\n# MHz Z RI R 50\n90 1.6 0.2\n100 2 -0.4\n110 2.4 -0.2\n")
    shutil.copy(os.path.join(d3, "13.s1p"), os.path.join(d3, "14.S1P"))
    for name in ("12.inp", "13.s1p", "14.S1P"):
        rc, out, err = run(m, base + ["--load-file", os.path.join(d3, name), "--dir", d3, "--json"])
        check(rc == 0, f"{name}: exit {rc} {err}")
        if rc == 0:
            doc = json.loads(out)
            check(abs(doc["load_ohm"]["r"] - 100) < 1e-9 and abs(doc["load_ohm"]["x"] + 20) < 1e-9,
                  f"{name}: load {doc['load_ohm']}")

    # --- without --dir only listed; one element; a 2-port load; edges beyond the data ---
    d6 = fresh(os.path.join(work, "listed"))
    rc, out, err = run(m, base + ["--load", "50,50"], cwd=d6)
    check(rc == 0 and files_in(d6) == [], f"without --dir: exit {rc}, wrote {files_in(d6)} {err}")
    check("--dir DIR writes" in out, f"no word of --dir: {out[-200:]!r}")
    check(re.search(r"^ 1\s+single element ", out, re.M) is not None, f"one element: {out[:400]!r}")
    check("L-section" in out and re.search(r"L-section.*\n.*\n    1 .*\n    2 ", out) is not None,
          "the L-sections keep two elements")
    rc, out, err = run(m, base + ["--load", "50,50", "--first", "3"], cwd=d6)
    check(rc == 2 and "--first goes with --dir" in err and files_in(d6) == [], f"--first alone: {rc} {err!r}")
    rc, out, _ = run(m, base + ["--load", "50,50", "--json"], cwd=d6)
    sols = json.loads(out)["solutions"]
    one = [s for s in sols if s["family"] == "single element"]
    check(len(one) == 1 and len(one[0]["elements"]) == 1 and one[0]["file"] is None and files_in(d6) == [],
          f"JSON of a listing only: {one}")
    with open(os.path.join(d6, "amp.s2p"), "w") as f:
        f.write("# MHz S RI R 50\n90 0.9 0 0 0 0 0 0.2 0.3\n110 0.9 0 0 0 0 0 0.2 0.3\n")
    two_port = base + ["--load-file", os.path.join(d6, "amp.s2p"), "--port", "2"]
    rc, out, err = run(m, two_port + ["--json"], cwd=d6)
    check(rc == 0 and err == "", f"S22: exit {rc} {err!r}")
    if rc == 0:
        # Z = 50 (1 + G)/(1 - G) with G = 0.2 + j0.3: 50 (0.87 + j0.6)/0.73
        z = json.loads(out)["load_ohm"]
        check(abs(z["r"] - 50 * 0.87 / 0.73) < 1e-9 and abs(z["x"] - 50 * 0.6 / 0.73) < 1e-9, f"S22 load {z}")
        band = json.loads(out)["solutions"][0]["band"]
        check(band["low_outside_data"] == (band["low_mhz"] < 90) and band["high_outside_data"] == (band["high_mhz"] > 110)
              and (band["low_outside_data"] or band["high_outside_data"]), f"edges beyond the data in JSON: {band}")
    rc, out, err = run(m, two_port + ["--band", "80,120"], cwd=d6)
    check(rc == 0 and "amp.s2p: the data cover 90 .. 110 MHz" in err and err.count("\n") == 1, f"note {err!r}")
    check("outside the load data (90 .. 110 MHz)" in out, f"edges beyond the data unmarked: {out[:600]!r}")
    rc, out, err = run(m, base + ["--load-file", os.path.join(d6, "amp.s2p"), "--port", "3"], cwd=d6)
    check(rc == 2 and "--port wants 1 or 2" in err, f"--port 3: {rc} {err!r}")
    # Frequencies wholly outside the data (a band in Hz, as scikit-rf counts
    # them) are refused naming the data's range; partly outside, a warning.
    amp = ["--load-file", os.path.join(d6, "amp.s2p")]
    cover = "amp.s2p: the data cover 90 .. 110 MHz"
    for args, code, says in [
            (["--z0", "50", "--f0", "2400"] + amp, 2, "2400 MHz lies wholly outside them"),
            (["--z0", "50", "--f0", "1e8", "--band", "9e7,1.1e8"] + amp, 2, "(frequencies are in MHz: 9e+07 Hz is 90 MHz)"),
            (["--z0", "50", "--f0", "105", "--band", "100,130"] + amp, 0, "outside, the end point is held"),
            (["--optimise", "--z0", "50", "--band", "9e7,1.1e8", "--max-elements", "2"] + amp, 2,
             "9e+07 .. 1.1e+08 MHz lie wholly outside them (frequencies are in MHz"),
            (["--optimise", "--z0", "50", "--band", "95,105", "--f0", "300", "--max-elements", "2"] + amp, 0,
             "outside, the end point is held"),
            (["--optimise", "--z0", "50", "--band", "95,105", "--max-elements", "2"] + amp, 0, None)]:
        rc, out, err = run(m, args, cwd=d6)
        if says is None:
            check(rc == 0 and cover not in err, f"{args}: inside the data: {rc} {err!r}")
        else:
            check(rc == code and cover + "; " in err and says in err and err.count("\n") == 1,
                  f"{args}: exit {rc} {err!r}")
        if code == 2:
            check(out == "" and files_in(d6) == [], f"{args}: refused, yet {out[:200]!r} {files_in(d6)}")

    # --- ctrl-R in the headless program: the path ends at the chart centre ---
    d4 = fresh(os.path.join(work, "replay"))
    shutil.copy(os.path.join(a.run_dir, "vtr.pic"), d4)
    with open(os.path.join(d4, "vtr.cfg"), "w") as f:
        f.write('299.792, 20, "", "E", 32, 32, 1, 2, 4, 56\n')
    rc, out, _ = run(m, base + ["--load", "20,10", "--dir", d4, "--json"])
    sols = json.loads(out)["solutions"]
    for s in (sols[0], sols[-1]):
        keys = os.path.join(d4, "load.keys")
        with open(keys, "w") as f:
            f.write("{Space}50{Enter}100{Enter}{ctrl-R}" + s["file"][:-4] + "{Enter}{idle 5}")
        state = os.path.join(d4, "state.json")
        p = subprocess.run([a.replay, "--dir", d4, "--state", state, keys], capture_output=True,
                           text=True, timeout=120)
        check(p.returncode == 0, f"vtr-replay: {p.returncode} {p.stderr}")
        st = json.load(open(state))
        k = int(st["elemCount"])
        check(k == len(s["elements"]), f"{s['file']}: {k} elements loaded")
        check(math.hypot(*st["nodeGamma"][k][:2]) < 1e-9, f"{s['file']}: end {st['nodeGamma'][k]}")
        check(abs(st["endPixX"] - 234) < 1e-6 and abs(st["endPixY"] - 173) < 1e-6,
              f"{s['file']}: end marker {st['endPixX']}, {st['endPixY']}")

    optimise_checks(m, fresh(os.path.join(work, "optimise")), a.eval)
    conventions_checks(m, fresh(os.path.join(work, "conventions")))
    kill_checks(m)

    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failures")
    if failures:
        print("the run is kept in", work)
        return 1
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
