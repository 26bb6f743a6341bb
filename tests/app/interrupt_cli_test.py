#!/usr/bin/env python3
"""Ctrl-C into long runs of vtr-eval and vtr-match: each stage (reading a
large Touchstone file, the sweep, the tolerance copies, the broadband
search) ends within a second of SIGINT with exit code 130, a short message,
nothing on standard output and no file (nor temporary) in its output folder.

usage: interrupt_cli_test.py --eval VTR_EVAL --match VTR_MATCH --work WORK
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

failures = []

# From SIGINT to the end of the process: the checks come every few
# milliseconds of work; the rest is the margin of a loaded machine.
STOP_SECONDS = 1.0


def check(cond, what):
    if not cond:
        failures.append(what)


def fresh(d):
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


def default_sigint():
    # The child reacts to SIGINT even where this test was started with it
    # ignored (a background job), as a user's shell would leave it.
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def interrupt(what, cmd, out_dir, ready=None, delay=0.0, silent_stdin=False):
    """Runs cmd; once standard error shows `ready` (a stage's progress bar)
    or after `delay` seconds, sends SIGINT and checks how the run ends.
    `silent_stdin`: standard input a pipe that stays open and sends nothing."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=default_sigint,
                            stdin=subprocess.PIPE if silent_stdin else None)
    err = b""
    if ready:
        deadline = time.monotonic() + 60
        while ready not in err and time.monotonic() < deadline and proc.poll() is None:
            err += os.read(proc.stderr.fileno(), 256)
    time.sleep(delay)
    if proc.poll() is not None:
        out, rest = proc.communicate()
        check(False, "%s: ended (%d) before the interrupt: %r" % (what, proc.returncode, (err + rest)[-300:]))
        return
    sent = time.monotonic()
    proc.send_signal(signal.SIGINT)
    try:
        out, rest = proc.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        check(False, "%s: still running two minutes after SIGINT" % what)
        return
    took = time.monotonic() - sent
    stderr = (err + rest).decode(errors="replace")
    check(proc.returncode == 130, "%s: exit %d, want 130: %r" % (what, proc.returncode, stderr[-300:]))
    check(took < STOP_SECONDS, "%s: took %.2f s to stop" % (what, took))
    check(stderr.rstrip().endswith("interrupted; nothing written"), "%s: stderr ends %r" % (what, stderr[-200:]))
    check(out == b"", "%s: stdout %r" % (what, out[:200]))
    check(os.listdir(out_dir) == [], "%s: left %s" % (what, os.listdir(out_dir)))


def huge_touchstone(path):
    """4.5 million points in a file just under the readers' 64 MiB limit."""
    with open(path, "w") as f:
        f.write("# kHz S RI R 50\n")
        f.write("".join("%d .%d .%d\n" % (300000 + i, (i // 7) % 7, (i // 3) % 7) for i in range(4_500_000)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--eval", required=True)
    ap.add_argument("--match", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    work = fresh(a.work)

    # A design: the first L-section vtr-match writes for 25 - j30 ohm.
    design_dir = fresh(os.path.join(work, "design"))
    p = subprocess.run([a.match, "--z0", "50", "--f0", "100", "--load", "25,-30", "--dir", design_dir],
                       capture_output=True, text=True, timeout=60)
    check(p.returncode == 0, "design: %s" % p.stderr)
    net = os.path.join(design_dir, "1.vtr")
    # The load file 1.s1p of --load 1 in the run directory.
    run_dir = fresh(os.path.join(work, "run"))
    huge = os.path.join(run_dir, "1.s1p")
    huge_touchstone(huge)
    out = fresh(os.path.join(work, "out"))
    outputs = ["--csv", os.path.join(out, "r.csv"), "--s1p", os.path.join(out, "r.s1p"),
               "--plot", os.path.join(out, "r.png")]
    # Ten million frequencies of a hundred points per arc on two threads:
    # minutes of work, so every stage below is still running when SIGINT comes.
    sweep = [a.eval, net, "--from", "10", "--to", "1000", "--points", "10000000", "--arc-points", "100",
             "--threads", "2", "--progress"]
    copies = [a.eval, net, "--from", "10", "--to", "1000", "--points", "100", "--arc-points", "100",
              "--threads", "2", "--monte-carlo", "99999", "--tol", "5,5,5,5,5,5", "--progress"]
    cases = [
        ("vtr-eval sweep", sweep + outputs, b"vtr-eval: sweep [", 0.0),
        ("vtr-eval copies", copies + outputs, b"vtr-eval: copies [", 0.0),
        ("vtr-eval reading a large load", sweep + outputs + ["--dir", run_dir, "--load", "1"], None, 0.2),
        ("vtr-match reading a large load",
         [a.match, "--z0", "50", "--f0", "400", "--load-file", huge, "--dir", out], None, 0.2),
        ("vtr-match --optimise over a large load",
         [a.match, "--optimise", "--z0", "50", "--band", "310,4700", "--load-file", huge, "--dir", out,
          "--progress"], b"topologies [", 0.0),
    ]
    for what, cmd, ready, delay in cases:
        interrupt(what, cmd, out, ready, delay)
    interrupt("vtr-eval waiting for its net file on standard input",
              [a.eval, "-", "--from", "10", "--to", "1000", "--points", "100"] + outputs, out, None, 0.3,
              silent_stdin=True)

    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
