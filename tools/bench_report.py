#!/usr/bin/env python3
"""The benchmark report: builds the programs in release mode and prints one
table of what they cost on this machine, each figure beside its target.

    tools/bench_report.py [--build DIR] [--jobs N] [--repetitions N]
                          [--skip-build] [--out FILE]

(`make bench-report` runs it with the build directory build-release.)

Where the figures come from:
  - Google Benchmark (bench/, the median of --repetitions runs): the network
    evaluation, the automatic tuning, the MonteCarlo run, the sweep, the
    evaluation program's per-point cost and the cost of single
    floating-point operations on this machine;
  - tools/peer_chain.py, run in the same report, for the peer
    figures of the evaluation program (numpy and scikit-rf);
  - the window program under a virtual X server (Xvfb), with its timing log
    (VTR_TIMING_LOG): start-up to the first presented picture, peak
    resident memory, processor use and wake-ups (context switches of all
    its threads) while it waits for a key on the title screen, at the
    blinking caret of the Z0 prompt and at the chart, and the latency from
    a tuning key's event to the presented picture that shows the new path
    (8 elements, 100 points per arc);
  - a headless run of a key script (vtr-replay) that builds the network the
    window program then loads.
A benchmark that this build does not have shows as "not measured".
--out FILE also writes the report as Markdown, with the command line.
"""
import argparse
import json
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import screen_check  # noqa: E402  (the virtual X server and the window)

PEER = os.path.join(REPO, "tools", "peer_chain.py")
TARGETS = ["vtr_bench", "vtr", "vtr-replay"]
PEER_POINTS = 100000

# The 8-element mixed chain of the evaluation benchmark (bench/mixed_chain.h:
# start point gamma = 0.3 - j0.4, that is 57.6923 - j61.5385 ohm), typed as a
# person does, and saved as net file 1 for the window program.
CHAIN_KEYS = r"""{Space}50{Enter}100{Enter}
II57.6923{Enter}X-61.5385{Enter}
{F8}Z10{Enter}15{Enter}S
{F8}L0.05{Enter}S
{F8}T0.3{Enter}75{Enter}0.66{Enter}0.5{Enter}0
{F8}C22{Enter}P
{F8}T0.12{Enter}50{Enter}0.8{Enter}0.1{Enter}4
{F8}M1.4{Enter}
{F8}T0.45{Enter}60{Enter}0.7{Enter}0.2{Enter}0
{F8}L0.12{Enter}P
{ctrl-S}1{Enter}{idle 2}
"""
ENGLISH_CFG = '299.792, 20, "", "E", 32, 32, 1, 2, 4, 56\n'

# --- the floating-point work of one evaluation, counted by hand ----------
#
# One call of evaluateNetwork at 1 point per arc over the mixed chain
# Z(S) L(S) T(0) C(P) T(4) M L... (bench/network_bench.cpp), counted from
# src/network/*.cpp: A = additions, subtractions and multiplications, D =
# divisions, then the calls. Constants the compiler folds (2 * piConst, a
# stub's termination impedance) and sign changes are not counted, nor is a
# division whose result goes unused (t for a line). Division by 2 is a
# multiplication by 0.5.
PARTS = {
    # name: (A, D, exp, sin, cos)
    "gammaToZ": (8, 2, 0, 0, 0),
    "zToY": (3, 2, 0, 0, 0),
    "zToGamma": (8, 2, 0, 0, 0),
    "yToGamma": (8, 2, 0, 0, 0),
    "t = i/N": (0, 1, 0, 0, 0),
    "series Z step": (4, 2, 0, 0, 0),        # R*t/Z0, X*t/Z0, two sums
    "series L step": (5, 1, 0, 0, 0),        # (2pi*f0)*t*L/Z0, two sums
    "parallel C step": (8, 0, 0, 0, 0),      # 2*t*pi*f0*C*1E-6*Z0 (six products), two sums
    "parallel L step": (5, 1, 0, 0, 0),      # -t*Z0/((2pi*f0)*L), two sums
    "transformer step": (6, 0, 0, 0, 0),     # (N*N-1)*t+1, two products
    "line constants": (0, 4, 0, 0, 0),       # lambda, beta, alpha, zl
    "line length step": (2, 1, 0, 0, 0),     # length*i/(N*v)
    "tanh": (9, 2, 2, 1, 1),                 # exp(+-2al), cos and sin(2bl)
    "line input": (20, 4, 0, 0, 0),          # u = zt/zl, n/d, zl*q
    "stub sum": (2, 0, 0, 0, 0),
    "chart point": (4, 0, 0, 0, 0),          # x = 232 re + 234, y = 173 - 172 im
    "Q penalty": (16, 5, 0, 0, 0),           # the term and the running sum
    "end marker": (8, 0, 0, 0, 0),           # x +- 1, y +- 1, twice
    "penalty mean": (1, 2, 0, 0, 0),
}
PER_ELEMENT = ["chart point", "Q penalty"]
ELEMENTS = {
    "Z series": ["gammaToZ", "t = i/N", "series Z step", "zToGamma"],
    "L series": ["gammaToZ", "t = i/N", "series L step", "zToGamma"],
    "T cascade": ["line constants", "gammaToZ", "line length step", "tanh", "line input", "zToGamma"],
    "C parallel": ["gammaToZ", "zToY", "t = i/N", "parallel C step", "yToGamma"],
    "T parallel stub": ["line constants", "gammaToZ", "line length step", "tanh", "line input",
                        "zToY", "zToY", "stub sum", "zToY", "zToGamma"],
    "M": ["gammaToZ", "t = i/N", "transformer step", "zToGamma"],
    "L parallel": ["gammaToZ", "zToY", "t = i/N", "parallel L step", "yToGamma"],
}
CHAIN = ["Z series", "L series", "T cascade", "C parallel", "T parallel stub", "M", "T cascade",
         "L parallel"]


def evaluation_work():
    total = [0, 0, 0, 0, 0]
    rows = []
    for name in CHAIN:
        parts = ELEMENTS[name] + PER_ELEMENT
        counts = [sum(PARTS[p][i] for p in parts) for i in range(5)]
        rows.append((name, counts))
        total = [a + b for a, b in zip(total, counts)]
    for p in ("end marker", "penalty mean"):
        total = [a + b for a, b in zip(total, PARTS[p])]
    return rows, total


# --- helpers ----------------------------------------------------------------

def log(msg):
    print(msg, file=sys.stderr, flush=True)


def run(cmd, **kw):
    log("$ " + " ".join(cmd))
    return subprocess.run(cmd, check=True, **kw)


def build(build_dir, jobs):
    run(["cmake", "-S", REPO, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DVTR_BENCH=ON",
         "-DVTR_TESTS=OFF", "-DVTR_PYTHON=ON", "-DPython3_EXECUTABLE=/usr/bin/python3"],
        stdout=subprocess.DEVNULL)
    helptext = subprocess.run(["cmake", "--build", build_dir, "--target", "help"],
                              stdout=subprocess.PIPE, text=True).stdout
    have = [t for t in TARGETS + ["vtr-eval", "vtr_python"] if re.search(r"\.\.\. %s\b" % re.escape(t), helptext)]
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target"] + have,
        stdout=subprocess.DEVNULL)


def google_benchmarks(build_dir, repetitions):
    exe = os.path.join(build_dir, "bench", "vtr_bench")
    if not os.path.exists(exe):
        return {}, "no benchmark program"
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
        out = f.name
    try:
        # The peer script's own benchmark is left out: the report runs the
        # script itself, once.
        run([exe, "--benchmark_filter=-BM_PeerChainScript",
             "--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true",
             "--benchmark_out=" + out, "--benchmark_out_format=json"], stdout=subprocess.DEVNULL)
        data = json.load(open(out))
    finally:
        os.unlink(out)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    medians = {}
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"].rsplit("_median", 1)[0])
        name = name.replace("/real_time", "")  # benchmarks timed by the wall clock
        entry = {"seconds": b["real_time"] * scale[b.get("time_unit", "ns")]}
        for key, value in b.items():
            if isinstance(value, (int, float)) and key not in ("real_time", "cpu_time", "iterations",
                                                               "repetitions", "repetition_index",
                                                               "family_index",
                                                               "per_family_instance_index"):
                entry[key] = value
        medians[name] = entry
    return medians, None


def peer_figures():
    if not os.path.exists(PEER):
        return {}, "no " + PEER
    env = dict(os.environ)
    # The processor hints for old OpenBLAS builds slow a current numpy.
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    try:
        out = subprocess.run(["/usr/bin/python3", PEER, "--points", str(PEER_POINTS), "--repeat", "5"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env,
                             timeout=600, check=True).stdout
    except (OSError, subprocess.SubprocessError) as e:
        return {}, "peer figures failed: %s" % e
    figures = {}
    for line in out.splitlines():
        m = re.match(r"\s+(.+?)\s+([0-9.]+) us/point$", line)
        if m:
            figures[m.group(1)] = float(m.group(2)) * 1e-6
    return figures, None


def numpy_million():
    """numpy's evaluation alone of the peer chain at 10^6 points, in seconds."""
    if not os.path.exists(PEER):
        return None, "no " + PEER
    env = dict(os.environ)
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    try:
        out = subprocess.run(["/usr/bin/python3", PEER, "--points", "1000000", "--repeat", "5", "--numpy-only"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env,
                             timeout=600, check=True).stdout
    except (OSError, subprocess.SubprocessError) as e:
        return None, "numpy at 10^6 points failed: %s" % e
    m = re.search(r"numpy, vectorised\s+([0-9.]+) us/point", out)
    return (float(m.group(1)), None) if m else (None, "numpy at 10^6 points: no figure")


def has_avx512():
    try:
        with open("/proc/cpuinfo") as f:
            return " avx512f" in f.read()
    except OSError:
        return False


def python_figures(build_dir):
    """Design.gamma from Python on the peer chain (bench/python_gamma_bench.py)."""
    script = os.path.join(REPO, "bench", "python_gamma_bench.py")
    env = dict(os.environ, PYTHONPATH=os.path.join(build_dir, "python"))
    try:
        out = subprocess.run(["/usr/bin/python3", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, env=env, timeout=600, check=True).stdout
    except (OSError, subprocess.SubprocessError) as e:
        return {}, "Python figures failed: %s" % e
    figures = {}
    for line in out.splitlines():
        # "1 thread" first, then all cores (the keys of BM_VtrEvalPeerChain/1 and /0).
        m = re.match(r"\s+Design\.gamma, \d+ threads? +([0-9.]+) us/point$", line)
        if m:
            figures["0" if "1" in figures else "1"] = float(m.group(1)) * 1e-6
        m = re.match(r"\s+Design\.gamma\(exact=False\), 1 thread +([0-9.]+) us/point$", line)
        if m:
            figures["fast"] = float(m.group(1)) * 1e-6
    return figures, None


# --- the window program under Xvfb -------------------------------------------

class Xvfb:
    def __init__(self):
        self.proc, self.display = screen_check.start_xvfb()
        if not self.display:
            raise RuntimeError("Xvfb did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


class Window:
    """The window program with its timing log, typed at with xdotool."""

    def __init__(self, exe, rundir, env):
        self.logpath = os.path.join(rundir, "timing.log")
        if os.path.exists(self.logpath):
            os.unlink(self.logpath)
        self.env = dict(env, VTR_TIMING_LOG=self.logpath)
        self.started = time.monotonic()
        self.proc = subprocess.Popen([exe, "--dir", rundir], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wid = None

    def lines(self, kind):
        try:
            with open(self.logpath) as f:
                return [l.split()[1:] for l in f if l.startswith(kind + " ")]
        except OSError:
            return []

    def wait_lines(self, kind, count, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            got = self.lines(kind)
            if len(got) >= count:
                return got
            if self.proc.poll() is not None:
                raise RuntimeError("the window program ended (exit code %s)" % self.proc.returncode)
            time.sleep(0.002)
        return self.lines(kind)

    def first_present(self):
        got = self.wait_lines("first-present", 1)
        return float(got[0][0]) - self.started if got else None

    def focus(self):
        self.wid = screen_check.find_window(self.env)
        if not self.wid:
            raise RuntimeError("no window")

    def xdo(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, timeout=10, check=True)

    def settle(self, quiet=0.3, timeout=10.0):
        """Waits until no picture has been presented for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            got = self.lines("present")
            if got and time.monotonic() - float(got[-1][0]) >= quiet:
                return
            time.sleep(0.02)

    def keys(self, *keys):
        """Types keys, then waits for the pictures to settle."""
        for key in keys:
            self.xdo("key", key)
        self.settle()

    def key_latency(self, key):
        """Types one key; waits for the picture that shows its result and
        returns the seconds from the key's event to that picture."""
        sent = time.monotonic()
        self.xdo("key", key)
        deadline = sent + 5
        while time.monotonic() < deadline:
            for event, present in self.lines("key-to-present"):
                if float(event) >= sent:
                    return float(present) - float(event)
            time.sleep(0.002)
        return None

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def context_switches(self):
        """Times the program's threads have been switched out so far: the
        sleeps that ended (voluntary) and the preemptions."""
        voluntary = preempted = 0
        task = "/proc/%d/task" % self.proc.pid
        for tid in os.listdir(task):
            try:
                with open(os.path.join(task, tid, "status")) as f:
                    for line in f:
                        if line.startswith("voluntary_ctxt_switches:"):
                            voluntary += int(line.split()[1])
                        elif line.startswith("nonvoluntary_ctxt_switches:"):
                            preempted += int(line.split()[1])
            except OSError:
                pass  # a thread that ended meanwhile
        return voluntary, preempted

    def idle_use(self, seconds):
        """Over the next `seconds`: the share of one core the program uses,
        its wake-ups (all context switches), the sleeps among them and the
        pictures presented, per second."""
        c0, (v0, p0), n0, t0 = (self.cpu_seconds(), self.context_switches(), len(self.lines("present")),
                                time.monotonic())
        time.sleep(seconds)
        dt = time.monotonic() - t0
        v1, p1 = self.context_switches()
        return {"cpu": (self.cpu_seconds() - c0) / dt, "wakes": (v1 - v0 + p1 - p0) / dt,
                "sleeps": (v1 - v0) / dt, "pictures": (len(self.lines("present")) - n0) / dt}

    def peak_rss_bytes(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
        return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def window_figures(build_dir, runs):
    """Start-up, memory, idle processor use and key latency of the window program."""
    exe = os.path.join(build_dir, "vtr")
    replay = os.path.join(build_dir, "vtr-replay")
    pic = os.path.join(build_dir, "run", "vtr.pic")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            return {}, tool + " is not installed"
    if not (os.path.exists(exe) and os.path.exists(replay)):
        return {}, "the programs are not built"
    fig = {}
    work = tempfile.mkdtemp(prefix="vtr-bench-")
    xvfb = None
    win = None
    try:
        rundir = os.path.join(work, "run")
        os.mkdir(rundir)
        with open(os.path.join(rundir, "vtr.cfg"), "w") as f:
            f.write(ENGLISH_CFG)
        if os.path.exists(pic):
            shutil.copy(pic, rundir)
        with open(os.path.join(work, "chain.keys"), "w") as f:
            f.write(CHAIN_KEYS)
        # The headless run that builds the network: timed as well.
        times = []
        for _ in range(runs):
            t0 = time.monotonic()
            subprocess.run([replay, "--dir", rundir, os.path.join(work, "chain.keys")], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            times.append(time.monotonic() - t0)
        fig["replay"] = statistics.median(times)
        if not os.path.exists(os.path.join(rundir, "1.vtr")):
            return fig, "the key script did not save the network"

        xvfb = Xvfb()
        env = dict(os.environ, DISPLAY=xvfb.display)
        env.pop("WAYLAND_DISPLAY", None)
        starts = []
        for _ in range(runs):
            win = Window(exe, rundir, env)
            starts.append(win.first_present())
            win.stop()
            win = None
        if None not in starts:
            fig["startup"] = statistics.median(starts)

        # One session: the title screen, Z0, f0, net file 1, 100 points per arc.
        win = Window(exe, rundir, env)
        win.first_present()
        win.focus()
        # Waiting for a key on the title screen, at the Z0 prompt (its caret
        # blinks) and at the chart (the main loop).
        win.settle()
        fig["idle_title"] = win.idle_use(10)
        win.xdo("key", "space")
        time.sleep(1)  # (its pictures never settle: the caret blinks)
        fig["idle_prompt"] = win.idle_use(10)
        win.keys("5", "0", "Return", "1", "0", "0", "Return")
        win.keys("ctrl+r", "1", "Return")
        win.keys("ctrl+p", "1", "0", "0", "Return")
        win.settle()
        fig["idle"] = win.idle_use(10)
        # Tuning keys of element 1: the whole chain is evaluated and drawn again.
        latencies = []
        for i in range(40):
            latency = win.key_latency("A" if i % 2 == 0 else "Z")
            if latency is not None:
                latencies.append(latency)
            time.sleep(0.02)
        if latencies:
            fig["latency"] = statistics.median(latencies)
            fig["latency_max"] = max(latencies)
            fig["latency_n"] = len(latencies)
            fig["latencies"] = latencies
        fig["rss"] = win.peak_rss_bytes()
        win.stop()
        win = None
        return fig, None
    except (OSError, RuntimeError, subprocess.SubprocessError) as e:
        return fig, "window measurement failed: %s" % e
    finally:
        if win:
            win.stop()
        if xvfb:
            xvfb.close()
        shutil.rmtree(work, ignore_errors=True)


# --- the table ---------------------------------------------------------------

def fmt_time(s):
    if s is None:
        return "not measured"
    if s < 1e-6:
        return "%.3g ns" % (s * 1e9)
    if s < 1e-3:
        return "%.3g µs" % (s * 1e6)
    if s < 1:
        return "%.3g ms" % (s * 1e3)
    return "%.3g s" % s


def verdict(value, limit, at_most=False):
    if value is None:
        return "not measured"
    if limit is None:
        return "—"
    return "pass" if value < limit or (at_most and value == limit) else "MISS"


def per_point(entry, points):
    """Seconds per frequency point of a benchmark over `points` frequencies."""
    if entry is None:
        return None
    if "items_per_second" in entry and entry["items_per_second"] > 0:
        return 1.0 / entry["items_per_second"]
    return entry["seconds"] / points


def report(bench, peer, win, notes, py=None, numpy1e6=None):
    rows = []

    def add(what, value, shown, target_text, limit, at_most=False):
        rows.append((what, shown, target_text, verdict(value, limit, at_most)))

    def bm(name, what, limit, target_text):
        e = bench.get(name)
        v = e["seconds"] if e else None
        add(what, v, fmt_time(v), target_text, limit)

    bm("BM_EvaluateMixedChain/1", "evaluateNetwork, 8-element mixed chain, 1 point per arc", 2e-6, "< 2 µs")
    bm("BM_EvaluateMixedChain/100", "evaluateNetwork, 8-element mixed chain, 100 points per arc", 150e-6,
       "< 150 µs")
    bm("BM_AutoTuneSchedule", "automatic tuning, the whole schedule", 20e-3, "< 20 ms")
    bm("BM_MonteCarlo99999", "MonteCarlo run, 99999 trials", 0.5, "< 0.5 s")
    bm("BM_Sweep10000", "frequency sweep, 10 000 steps", 0.2, "< 0.2 s")

    peers = [("numpy, vectorised", "numpy"), ("scikit-rf, cascade of built elements", "scikit-rf cascade"),
             ("scikit-rf, build and solve", "scikit-rf build and solve")]
    for name, label in (("BM_VtrEvalPeerChain/1/0", "vtr-eval per point, peer chain, 100 000 points, 1 thread"),
                        ("BM_VtrEvalPeerChain/0/0", "vtr-eval per point, peer chain, 100 000 points, all cores")):
        e = bench.get(name)
        threads_key = name.split("/")[1]
        if e and "threads" in e and threads_key == "0":
            label += " (%d threads)" % e["threads"]
        v = per_point(e, PEER_POINTS)
        add(label, v, fmt_time(v), "—", None)
        for key, short in peers:
            p = peer.get(key)
            if v is None or p is None:
                add("  vtr-eval / %s" % short, None, "not measured", "—", None)
            else:
                # One thread against numpy: the evaluation's own throughput.
                numpy1 = short == "numpy" and threads_key == "1"
                add("  vtr-eval / %s (%s per point)" % (short, fmt_time(p)), v / p,
                    "%.3g (%s)" % (v / p, "faster" if v < p else "slower"), "≤ 1.5" if numpy1 else "—",
                    1.5 if numpy1 else None, at_most=True)
        p = (py or {}).get(threads_key)
        if v is None or p is None:
            add("  Design.gamma from Python / vtr-eval", None, "not measured", "< 1.2", None)
        else:
            add("  Design.gamma from Python / vtr-eval (%s per point)" % fmt_time(p), p / v,
                "%.3g" % (p / v), "< 1.2", 1.2)
    # The evaluation on one thread, exact and fast.
    exact1 = per_point(bench.get("BM_VtrEvalPeerChain/1/0"), PEER_POINTS)
    add("evaluation per point, peer chain, exact (the program's bits), 1 thread", exact1, fmt_time(exact1),
        "≤ 30 ns", 30e-9, at_most=True)
    fast1 = per_point(bench.get("BM_VtrEvalPeerChain/1/1"), PEER_POINTS)
    fast_bound = 10e-9 if has_avx512() else 15e-9
    add("evaluation per point, peer chain, fast (vector sin and cos, FMA), 1 thread, %s"
        % ("AVX-512" if has_avx512() else "AVX2"), fast1, fmt_time(fast1), "≤ %d ns" % (fast_bound * 1e9),
        fast_bound, at_most=True)
    fast_all = per_point(bench.get("BM_VtrEvalPeerChain/0/1"), PEER_POINTS)
    add("evaluation per point, peer chain, fast, all cores", fast_all, fmt_time(fast_all), "—", None)
    pf = (py or {}).get("fast")
    add("  Design.gamma(exact=False) from Python, 1 thread / vtr-eval fast"
        + (" (%s per point)" % fmt_time(pf) if pf else ""), pf / fast1 if pf and fast1 else None,
        "%.3g" % (pf / fast1) if pf and fast1 else "not measured", "< 1.2", 1.2)
    # All cores against one thread at small sizes.
    for n in (1000, 10000, 100000):
        one, many = bench.get("BM_VtrEvalThreadsBySize/%d/1" % n), bench.get("BM_VtrEvalThreadsBySize/%d/0" % n)
        ratio = many["seconds"] / one["seconds"] if one and many else None
        add("evaluation of %d points, all cores / 1 thread" % n
            + (" (%s, %s)" % (fmt_time(many["seconds"]), fmt_time(one["seconds"])) if ratio else ""),
            ratio, "%.2f" % ratio if ratio else "not measured", "≤ 1", 1, at_most=True)
    # vtr-eval as a program writing a Touchstone file.
    written = bench.get("BM_VtrEvalTouchstoneFile/1000000")
    np6 = numpy1e6 * 1e-6 * 1e6 if numpy1e6 else None  # us per point, times 10^6 points
    ratio = written["seconds"] / np6 if written and np6 else None
    add("vtr-eval writing a Touchstone file of 10^6 points, all cores / numpy's evaluation alone"
        + (" (%s, %s)" % (fmt_time(written["seconds"]), fmt_time(np6)) if ratio else ""),
        ratio, "%.2f" % ratio if ratio else "not measured", "≤ 1", 1, at_most=True)
    big = bench.get("BM_VtrEvalTouchstoneFile/10000000/iterations:1")
    rss7 = big.get("peak_rss_mb") if big else None
    add("vtr-eval writing a Touchstone file of 10^7 points: peak resident memory"
        + (" (%s)" % fmt_time(big["seconds"]) if big else ""), rss7,
        "%.1f MB" % rss7 if rss7 is not None else "not measured", "< 64 MB", 64)
    bm("BM_VtrEvalYield10000x201", "vtr-eval yield, 10 000 trials x 201 points", None, "—")
    bm("BM_BroadbandSearchUpTo4/1", "vtr-match --optimise, every ladder up to 4 parts, 101 points, 1 thread",
       10, "< 10 s")
    bm("BM_BroadbandSearchUpTo4/0", "vtr-match --optimise, every ladder up to 4 parts, 101 points, all cores",
       2, "< 2 s")
    bm("BM_TouchstoneRead100001AndInterpolate",
       "Touchstone load of 100 001 points: read, and interpolated at 10 000 frequencies", 50e-3, "< 50 ms")
    constant, measured = bench.get("BM_VtrEvalSweepByLoad/touchstone:0"), bench.get("BM_VtrEvalSweepByLoad/touchstone:1")
    ratio = measured["seconds"] / constant["seconds"] if constant and measured else None
    add("vtr-eval, 10 000 frequencies, 1 thread: 100 001-point Touchstone load / constant load"
        + (" (%s, %s)" % (fmt_time(measured["seconds"]), fmt_time(constant["seconds"])) if ratio else ""),
        ratio, "%.2f" % ratio if ratio else "not measured", "≤ 2", 2, at_most=True)

    add("headless run: key script that builds the 8-element chain", win.get("replay"),
        fmt_time(win.get("replay")), "—", None)
    add("window: start-up to the first presented picture", win.get("startup"), fmt_time(win.get("startup")),
        "< 200 ms", 0.2)
    rss = win.get("rss")
    add("window: peak resident memory", rss, "%.1f MB" % (rss / 1e6) if rss else "not measured", "< 60 MB",
        60e6)
    # Waiting for a key: processor use and wake-ups (context switches of all
    # threads; the preemptions among them come from other work on the
    # machine).
    for key, where, cpu_limit in (("idle_title", "title screen", 0.02),
                                  ("idle_prompt", "Z0 prompt, blinking caret", 0.02),
                                  ("idle", "the chart, the main loop", 0.002)):
        use = win.get(key, {})
        cpu, wakes = use.get("cpu"), use.get("wakes")
        add("window: processor use waiting for a key (%s, 10 s)" % where, cpu,
            "%.2f %% of a core" % (cpu * 100) if cpu is not None else "not measured",
            "< %g %%" % (cpu_limit * 100), cpu_limit)
        add("window: wake-ups per second, all threads (%s, 10 s)" % where, wakes,
            "%.1f (%.1f preempted)" % (wakes, wakes - use["sleeps"]) if wakes is not None else "not measured",
            "≤ 20" if key != "idle_prompt" else "—", 20 if key != "idle_prompt" else None, at_most=True)
    # The caret changes colour every 150 polls' time (0.3 s): each change is
    # one wake-up and one picture, whose drawing SDL waits for the X server
    # to confirm (a second one).
    use = win.get("idle_prompt", {})
    per_change = use["sleeps"] / use["pictures"] if use.get("pictures") else None
    add("window: sleeps that ended per caret change (Z0 prompt, %.1f changes a second)" % use.get("pictures", 0),
        None if per_change is None else round(per_change, 2),
        "%.2f" % per_change if per_change is not None else "not measured", "≤ 2", 2, at_most=True)
    lat = win.get("latency")
    add("window: tuning key event to the presented new path, 8 elements, 100 points per arc (median)",
        lat, fmt_time(lat) + (" (max %s of %d)" % (fmt_time(win["latency_max"]), win["latency_n"])
                              if lat is not None else ""), "< 20 ms", 20e-3)

    # The evaluation against the machine's limit.
    elements, total = evaluation_work()
    cost_names = ["BM_CostAddMul", "BM_CostDiv", "BM_CostExp", "BM_CostSin", "BM_CostCos"]
    costs = [per_point(bench.get(n), 1) for n in cost_names]
    bound = None
    if None not in costs:
        bound = sum(c * n for c, n in zip(costs, total))
    measured = bench.get("BM_EvaluateMixedChain/1")
    add("evaluation work counted by hand (1 point per arc): %d add/mul, %d div, %d exp, %d sin, %d cos"
        % tuple(total), bound, "bound %s" % fmt_time(bound), "—", None)
    if bound and measured:
        add("  measured evaluation / that bound", bound, "%.2f" % (measured["seconds"] / bound), "—", None)

    lines = ["| What | Measured | Target | Result |", "|---|---|---|---|"]
    lines += ["| %s | %s | %s | %s |" % r for r in rows]
    detail = ["", "Hand count of one evaluation at 1 point per arc (per element, with its chart",
              "point and Q penalty term; then the end marker and the penalty mean):", "",
              "| Element | add/mul | div | exp | sin | cos |", "|---|---|---|---|---|---|"]
    detail += ["| %s | %d | %d | %d | %d | %d |" % ((n,) + tuple(c)) for n, c in elements]
    detail += ["| whole evaluation | %d | %d | %d | %d | %d |" % tuple(total)]
    if None not in costs:
        detail += ["", "Cost of one operation on this machine (throughput, Google Benchmark): "
                   + ", ".join("%s %s" % (n.replace("BM_Cost", ""), fmt_time(c)) for n, c in zip(cost_names, costs))
                   + ". The bound is the sum of count times cost, each operation at the rate the",
                   "processor reaches when many are independent; the evaluation is one chain of",
                   "dependent steps (every element starts from the previous node), so it cannot",
                   "reach that rate, and its measured time also holds the pixel work (erasing and",
                   "drawing 8 arc points and the end marker) that the bound leaves out."]
    detail += ["", "The key latency runs from the timestamp SDL gives the key event (whole",
               "milliseconds, so each figure is good to about 1 ms) to the return of the present",
               "of the first picture that differs from the one the program had when it next",
               "found no key waiting (the tuning key's deferred redraw follows that moment)."]
    if notes:
        detail += [""] + ["Note: " + n for n in notes]
    return "\n".join(lines + detail) + "\n"


def machine_line():
    cpu = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d logical processors, %s %s" % (cpu, os.cpu_count() or 0, platform.system(), platform.release())


def main():
    ap = argparse.ArgumentParser(description="benchmark report")
    ap.add_argument("--build", default=os.path.join(REPO, "build-release"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--repetitions", type=int, default=5)
    ap.add_argument("--skip-build", action="store_true")
    ap.add_argument("--out")
    a = ap.parse_args()
    build_dir = os.path.abspath(a.build)
    if not a.skip_build:
        build(build_dir, a.jobs)
    notes = []
    load = os.getloadavg()[0]
    bench, note = google_benchmarks(build_dir, a.repetitions)
    if note:
        notes.append(note)
    peer, note = peer_figures()
    if note:
        notes.append(note)
    py, note = python_figures(build_dir)
    if note:
        notes.append(note)
    numpy1e6, note = numpy_million()
    if note:
        notes.append(note)
    win, note = window_figures(build_dir, a.repetitions)
    if note:
        notes.append(note)
    table = report(bench, peer, win, notes, py, numpy1e6)
    print(table, end="")
    if a.out:
        command = ("make bench-report BENCH_OUT=%s" % a.out) if os.environ.get("VTR_BENCH_FROM_MAKE") else " ".join(sys.argv)
        with open(a.out, "w") as f:
            f.write("# Benchmarks\n\nThis machine: %s; %s, load average %.1f when the run began "
                    "(other work shared the machine).\n\nProduced by `%s` (release build, "
                    "the median of %d runs).\n\n" % (machine_line(), time.strftime("%Y-%m-%d"), load,
                                                      command, a.repetitions))
            f.write(table)
    return 0


if __name__ == "__main__":
    sys.exit(main())
