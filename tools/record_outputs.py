#!/usr/bin/python3
r"""Records every observable output of a build, to show that a change of the
code's structure changes none of them.

    record_outputs.py BUILD_DIR OUT_DIR     run the build's programs, write OUT_DIR
    record_outputs.py --compare A B         list the files that differ; exit 1 if any

The recording runs, each in a new scratch directory of its own:

  keys/NAME/      every key script of the build's source tree (tests/scripts/,
                  docs/overview.keys, packaging/icon.keys) through vtr-replay, set up as the
                  script checker sets it up (#cfg, #no-cfg, #remove, #file,
                  #copy): the last screen, the state dump, the printer bytes,
                  standard output and error, the exit status, and the files
                  the run left behind;
  eval/NET/OPTS/  vtr-eval on every net file of the tree and every net file
                  the key scripts and vtr-match wrote, with a fixed set of
                  options (table, CSV, Touchstone, plots, Smith charts,
                  Monte Carlo, fast, threads 1 and all, load files);
  match/CASE/     vtr-match in synthesis and in --optimise mode on a few loads,
                  its net files written into the scratch directory;
  python/         the module vantiro of the build (when built): a fixed script
                  that prints its results with every bit of their floats;
  cli/            --help, --version and an unknown option of each program;
  build_run/      the run directory the build generates (vtr.cfg, vtr.pic).

Each run directory holds "exit", "stdout", "stderr", the outputs named on the
command line, "files.txt" (name, size and SHA-256 of every file in the scratch
directory afterwards) and files/ with each file that is new or changed there.
Absolute paths in what is recorded are replaced by <SCRATCH>, <OUT>, <SRC> and
<BUILD>, so two recordings of equal programs are equal byte for byte.
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CFG = '299.792, 20, "", "E", 32, 32, 1, 2, 4, 56'
TIMEOUT = 60
PDF_DATE = re.compile(rb"(/(?:CreationDate|ModDate) *)\(D:[^)]*\)")

# Load files of the recording (the tree holds no such files of its own):
# a table, a Touchstone 1-port in Z and one in S, and a 2-port.
LOAD_FILES = {
    "3.inp": "5\n80 20 -40\n95 24 -31\n100 25 -30\n110 31 -22\n130 40 -5\n",
    "4.s1p": "! 100 - j20 ohm at 100 MHz\n# MHz Z RI R 50\n90 1.6 0.2\n100 2 -0.4\n110 2.4 -0.2\n",
    "5.s2p": "# MHz S RI R 50\n90 0.9 0 0 0 0 0 0.2 0.3\n110 0.9 0 0 0 0 0 0.2 0.3\n",
    "6.s1p": "# MHz S RI R 50\n50 0.5 -0.3\n80 0.35 -0.2\n100 0.3 0.1\n120 0.4 0.25\n150 0.55 0.3\n",
}

# Key scripts drawn again with the picture options of the build's documentation and icon.
SCALED_PICTURES = [
    ("keys_scaled/overview_640x480", "docs/overview.keys", ["--png-scale", "640x480"]),
    ("keys_scaled/matching_design_640x480", "tests/scripts/matching_design.keys", ["--png-scale", "640x480"]),
    ("keys_scaled/icon_48", "packaging/icon.keys", ["--png-scale", "48x48", "--png-crop", "467x347+2+1"]),
]

# vtr-eval: the name of a run and its options; BAND is replaced by the band
# around the net file's f0.
EVAL_RUNS = [
    ("table", ["BAND", "--points", "21"]),
    ("table_step", ["BAND_STEP"]),
    ("csv_threads1", ["BAND", "--points", "201", "--csv", "out.csv", "--threads", "1"]),
    ("csv_threads_all", ["BAND", "--points", "201", "--csv", "out.csv"]),
    ("csv_stdout", ["BAND", "--points", "11", "--csv", "-"]),
    ("s1p", ["BAND", "--points", "101", "--s1p", "out.s1p"]),
    ("plots", ["BAND", "--points", "101", "--plot", "plot.svg", "--plot", "plot.png", "--plot", "plot.pdf",
               "--smith", "smith.svg"]),
    ("smith_png_zy", ["BAND", "--points", "101", "--smith", "smith.png", "--smith-grid", "zy", "--swr-limit", "1.5"]),
    ("smith_pdf", ["BAND", "--points", "51", "--smith", "smith.pdf"]),
    ("monte_carlo", ["BAND", "--points", "41", "--monte-carlo", "200", "--tol", "5,5,5,2,2,1", "--threads", "1",
                     "--plot", "mc_plot.svg", "--smith", "mc_smith.svg"]),
    ("monte_carlo_threads_all", ["BAND", "--points", "41", "--monte-carlo", "200", "--tol", "5,5,5,2,2,1"]),
    ("fast", ["BAND", "--points", "201", "--csv", "fast.csv", "--fast"]),
    ("fast_threads1", ["BAND", "--points", "201", "--csv", "fast.csv", "--fast", "--threads", "1"]),
    ("arc_points", ["BAND", "--points", "51", "--csv", "arc.csv", "--arc-points", "20"]),
    ("load_inp", ["--from", "80", "--to", "130", "--points", "26", "--csv", "-", "--load", "3"]),
    ("load_s1p", ["--from", "85", "--to", "115", "--points", "31", "--csv", "-", "--load", "4"]),
    ("load_s2p_port2", ["--from", "90", "--to", "110", "--points", "11", "--load", "5", "--port", "2"]),
    ("quiet_outside", ["--from", "10", "--to", "200", "--points", "11", "--load", "6", "-q"]),
    ("bad_band", ["--from", "5", "--to", "1", "--points", "11"]),
]

# vtr-match: the name of a run and its options (--dir . writes into the scratch).
MATCH_RUNS = [
    ("rc_listed_only", ["--z0", "50", "--f0", "100", "--load", "25,-30"]),
    ("rc_dir", ["--z0", "50", "--f0", "100", "--load", "25,-30", "--dir", "."]),
    ("e12_band_line", ["--z0", "50", "--f0", "144", "--load", "12,40", "--e-series", "E12", "--band", "130,160",
                       "--line", "75,0.66", "--dir", "."]),
    ("json", ["--z0", "75", "--f0", "10", "--load", "300,-120", "--json", "--band", "9,11"]),
    ("matched", ["--z0", "50", "--f0", "100", "--load", "50,0"]),
    ("on_unit_circle", ["--z0", "50", "--f0", "100", "--load", "50,30", "--dir", "."]),
    ("load_inp", ["--z0", "50", "--f0", "100", "--load-file", "3.inp", "--band", "90,110", "--dir", ".",
                  "--first", "20"]),
    ("load_s1p", ["--z0", "50", "--f0", "100", "--load-file", "4.s1p", "--dir", "."]),
    ("load_s2p_port2", ["--z0", "50", "--f0", "100", "--load-file", "5.s2p", "--port", "2", "--json"]),
    ("bad_load", ["--z0", "50", "--f0", "100", "--load", "0,1"]),
    ("opt_model", ["--optimise", "--z0", "50", "--band", "300,500", "--load-model", "parallel:R=200,C=10p",
                   "--max-elements", "2", "--dir", "."]),
    ("opt_loss_e24_yield", ["--optimise", "--z0", "50", "--band", "300,500", "--load-model", "parallel:R=200,C=10p",
                            "--max-elements", "2", "--q-l", "60", "--e-series", "E24", "--tol", "5,5",
                            "--copies", "200", "--swr-limit", "3", "--threads", "1", "--dir", "."]),
    ("opt_rank_yield_json", ["--optimise", "--z0", "50", "--band", "300,500", "--load-model",
                             "parallel:R=200,C=10p", "--max-elements", "2", "--tol", "5,5", "--copies", "200",
                             "--rank", "yield", "--json"]),
    ("opt_series_rl_topology", ["--optimise", "--z0", "50", "--band", "80,120", "--load-model",
                                "series:R=12,L=50n", "--topology", "CS,LP/LP,CS", "--q-c", "200", "--f0", "100",
                                "--threads", "1"]),
    ("opt_load_file", ["--optimise", "--z0", "50", "--band", "90,110", "--load-file", "4.s1p",
                       "--max-elements", "2", "--dir", "."]),
    ("opt_bad_band", ["--optimise", "--z0", "50", "--band", "500,300", "--load", "20,0"]),
]

PYTHON_SCRIPT = r'''
import math
import numpy as np
import vantiro
from vantiro import C, L, M, T, Z, StartImpedance

def show(v, depth=0):
    """repr with every bit: floats by repr, objects by their attributes."""
    if depth > 6:
        return "..."
    if isinstance(v, (bool, int, float, complex, str, bytes)) or v is None:
        return repr(v)
    if isinstance(v, np.ndarray):
        return "array(" + show(v.tolist(), depth + 1) + ")"
    if isinstance(v, np.generic):
        return repr(v.item())
    if isinstance(v, (list, tuple)):
        inner = ", ".join(show(x, depth + 1) for x in v)
        extra = ""
        if type(v) not in (list, tuple):
            extra = " " + show_attrs(v, depth)
        return type(v).__name__ + "[" + inner + "]" + extra
    if isinstance(v, dict):
        return "{" + ", ".join(repr(k) + ": " + show(x, depth + 1) for k, x in sorted(v.items())) + "}"
    return type(v).__name__ + show_attrs(v, depth)

def show_attrs(v, depth):
    parts = []
    for name in sorted(dir(v)):
        if name.startswith("_"):
            continue
        try:
            a = getattr(v, name)
        except Exception as e:
            parts.append(name + "=<" + type(e).__name__ + ">")
            continue
        if callable(a):
            continue
        parts.append(name + "=" + show(a, depth + 1))
    return "(" + ", ".join(parts) + ")"

def out(label, thunk):
    try:
        print(label, "=", show(thunk()))
    except Exception as e:
        print(label, "raised", type(e).__name__, str(e))

FREQS = np.linspace(50.0, 150.0, 41)
with open("3.inp", "w") as f:
    f.write(LOAD_INP)
table = vantiro.read_load("3.inp")
designs = {
    "lc": vantiro.Design(z0=50, f0=100, load=25 - 30j, elements=[L(0.0875, "S"), C(31.8, "P")]),
    "every_kind": vantiro.Design(z0=75, f0=144, load=12 - 40j, elements=[
        Z(10, 15, "S"), L(0.05, "S"), T(0.3, "0", 75, 0.66, 0.5), C(22, "P"), T(0.12, "4", 50, 0.8, 0.1),
        M(1.4), T(0.45, "1", 60, 0.7, 0.2), L(0.12, "P")]),
    "series_rl": vantiro.Design(z0=50, f0=10, load=StartImpedance("I", 12.5, "L", 0.3),
                                elements=[C(220, "S"), L(1.5, "P"), Z(3, -8, "S"), T(2.7, "0", 50, 0.66, 0.02)]),
    "reflection": vantiro.Design(z0=50, f0=100, load=StartImpedance("C", 0.6, " ", -35),
                                 elements=[T(0.4, "2", 50, 1, 0.3)]),
    "table": vantiro.Design(z0=50, f0=100, load=table, elements=[L(0.0875, "S"), C(31.8, "P")]),
    "empty": vantiro.Design(z0=50, f0=100, load=30 + 10j),
}
out("version", lambda: vantiro.__version__)
out("all", lambda: sorted(vantiro.__all__))
out("table", lambda: (len(table), table.f_mhz, table.r_ohm, table.x_ohm, table.column(0)))
out("touchstone", lambda: vantiro.load_from_touchstone(S1P).r_ohm)
for name, d in designs.items():
    out(name + ".repr", lambda: repr(d))
    out(name + ".start_gamma", lambda: d.start_gamma)
    out(name + ".gamma", lambda: d.gamma(FREQS))
    out(name + ".gamma_threads1", lambda: d.gamma(FREQS, threads=1))
    out(name + ".gamma_arcs", lambda: d.gamma(FREQS, arc_points=20))
    out(name + ".gamma_fast", lambda: d.gamma(FREQS, exact=False))
    out(name + ".yield", lambda: d.yield_((80.0, 120.0), [5, 5, 5, 2, 2, 1], copies=300, threads=1))
    out(name + ".yield_threads_all", lambda: d.yield_(np.linspace(90.0, 110.0, 5), {"C": 5, "L": 5}, copies=300))
    if name != "table":
        out(name + ".net_file", lambda: d.net_file_bytes())
        out(name + ".round_trip", lambda: repr(vantiro.Design.from_net_file_bytes(d.net_file_bytes())))
        d.write(name + ".vtr")
        out(name + ".read_net", lambda: repr(vantiro.read_net(name + ".vtr")))
    d.smith(name + "_smith.svg", freqs_mhz=FREQS)
    d.plot(FREQS, name + "_plot.svg")
    d.smith(name + "_smith.png", freqs_mhz=FREQS)
    d.plot(FREQS, name + "_plot.pdf")
    out(name + ".smith_bytes_as_file", lambda: d.smith(format="png", freqs_mhz=FREQS) == open(name + "_smith.png", "rb").read())
    out(name + ".plot_svg_bytes", lambda: d.plot(FREQS, format="svg")[:60])
    out(name + ".copy", lambda: repr(d.copy()))
out("match", lambda: vantiro.match(50, 100, 25 - 30j, band=(80, 120), e_series="E12"))
out("match_line", lambda: vantiro.match(50, 144, 12 + 40j, line=(75, 0.66)))
out("match_table", lambda: vantiro.match(50, 100, table))
out("match_file", lambda: vantiro.match(50, 100, "4.s1p"))
out("optimise", lambda: vantiro.optimise(50, (300, 500), 200 - 60j, max_elements=2, threads=1))
out("optimise_loss", lambda: vantiro.optimise(50, (80, 120), 25 - 30j, max_elements=2, q_l=60, q_c=300,
                                               e_series="E24", tol=(5, 5), copies=200))
out("optimise_topology", lambda: vantiro.optimise(50, (90, 110), table, topology="LS,CP", rank="swr"))
out("bad_element", lambda: L(float("nan")))
out("bad_design", lambda: vantiro.Design(z0=-1))
out("bad_net", lambda: vantiro.Design.from_net_file_bytes(b"VTRNET-01\n garbage\n"))
'''


class Recorder:
    def __init__(self, build, out, src):
        self.build, self.out, self.src = os.path.abspath(build), os.path.abspath(out), os.path.abspath(src)
        self.scratch_root = tempfile.mkdtemp(prefix="record-")
        self.run_dir = os.path.join(self.build, "run")
        self.nets = []  # (label, path of a net file, directory it lives in)
        # Longest first: the scratch root may lie inside another of them.
        self.paths = sorted([(self.scratch_root, b"<SCRATCH>"), (self.out, b"<OUT>"),
                             (self.build, b"<BUILD>"), (self.src, b"<SRC>")], key=lambda p: -len(p[0]))

    def normalise(self, data):
        for path, name in self.paths:
            data = data.replace(os.fsencode(path), name)
        # cairo stamps its PDFs with the time of writing (and its version
        # ignores SOURCE_DATE_EPOCH): the one part of an output that is no
        # output of the code.
        if data.startswith(b"%PDF"):
            data = PDF_DATE.sub(lambda m: m.group(1) + b"(D:<TIME>)", data)
        return data

    def write(self, rel, data):
        path = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(self.normalise(data))

    def scratch(self, rel):
        path = os.path.join(self.scratch_root, rel)
        os.makedirs(path)
        return path

    def run(self, rel, argv, cwd, env=None, timeout=TIMEOUT):
        """Runs argv in cwd and records its exit status and output under rel."""
        before = self.snapshot(cwd)
        env = dict(env or os.environ, TZ="UTC", LC_ALL="C.UTF-8", LANG="C.UTF-8", SOURCE_DATE_EPOCH="0")
        try:
            proc = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, timeout=timeout,
                                  stdin=subprocess.DEVNULL)
            code, stdout, stderr = str(proc.returncode), proc.stdout, proc.stderr
        except subprocess.TimeoutExpired as e:
            code, stdout, stderr = "timeout", e.stdout or b"", e.stderr or b""
        self.write(os.path.join(rel, "exit"), code.encode() + b"\n")
        self.write(os.path.join(rel, "stdout"), stdout)
        self.write(os.path.join(rel, "stderr"), stderr)
        self.record_dir(rel, cwd, before)
        return code

    def record_dir(self, rel, directory, before):
        """files.txt of everything in directory; files/ of what is new or changed."""
        lines = []
        for name, digest, size in sorted(self.listing(directory)):
            lines.append(f"{name} {size} {digest}\n")
            if before.get(name) != digest:
                with open(os.path.join(directory, name), "rb") as f:
                    self.write(os.path.join(rel, "files", name), f.read())
        self.write(os.path.join(rel, "files.txt"), "".join(lines).encode())

    def listing(self, directory):
        """(name, SHA-256, size) of every file below directory, as recorded."""
        for root, dirs, files in os.walk(directory):
            dirs.sort()
            for name in files:
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    data = self.normalise(f.read())
                yield os.path.relpath(path, directory), hashlib.sha256(data).hexdigest(), len(data)

    def snapshot(self, directory):
        return {name: digest for name, digest, _ in self.listing(directory)}

    def total(self):
        count = size = 0
        for root, _, files in os.walk(self.out):
            for name in files:
                count += 1
                size += os.path.getsize(os.path.join(root, name))
        return count, size

    # ------------------------------------------------------------ key scripts

    def key_scripts(self):
        folder = os.path.join(self.src, "tests", "scripts")
        scripts = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".keys"))
        scripts += [os.path.join(self.src, "docs", "overview.keys"), os.path.join(self.src, "packaging", "icon.keys")]
        replay = os.path.join(self.build, "vtr-replay")
        # A script that is gone is missing from the recording, which the comparison reports.
        scripts = [s for s in scripts if os.path.isfile(s)]
        for script in scripts:
            name = os.path.splitext(os.path.basename(script))[0]
            self.replay(f"keys/{name}", replay, script, [])
        # The pictures of the documentation and the icon, at the scales the build draws them.
        for rel, script, options in SCALED_PICTURES:
            if os.path.isfile(os.path.join(self.src, script)):
                self.replay(rel, replay, os.path.join(self.src, script), options)

    def replay(self, rel, replay, script, options):
        work = self.scratch(rel)
        setup_run(work, self.run_dir, script)
        outputs = os.path.join(self.out, rel)
        os.makedirs(outputs, exist_ok=True)
        argv = [replay, "--dir", work, "--png", os.path.join(outputs, "final.png"),
                "--state", os.path.join(outputs, "final.state"),
                "--printer", os.path.join(outputs, "printer.prn")] + options + [script]
        self.run(rel, argv, work)
        for out_name in ("final.state",):  # the state dump may name the run directory
            path = os.path.join(outputs, out_name)
            if os.path.exists(path):
                with open(path, "rb") as f:
                    data = f.read()
                self.write(os.path.join(rel, out_name), data)
        if not options:
            for name in sorted(os.listdir(work)):
                if name.lower().endswith(".vtr"):
                    self.nets.append((rel.replace("/", "_") + "_" + name, os.path.join(work, name), work))

    # ------------------------------------------------------------ vtr-match

    def matches(self):
        match = os.path.join(self.build, "vtr-match")
        for name, options in MATCH_RUNS:
            rel = f"match/{name}"
            work = self.scratch(rel)
            put_load_files(work)
            self.run(rel, [match] + options, work)
            nets = sorted((n for n in os.listdir(work) if n.endswith(".vtr")), key=lambda n: (len(n), n))
            for net in nets[:2]:  # the best two of each listing are evaluated as well
                self.nets.append((f"match_{name}_{net}", os.path.join(work, net), work))

    # ------------------------------------------------------------ vtr-eval

    def evaluations(self):
        repo_nets = []
        for top in ("tests", "docs", "examples", "packaging"):
            for root, dirs, files in os.walk(os.path.join(self.src, top)):
                dirs.sort()
                for name in sorted(files):
                    if name.lower().endswith(".vtr"):
                        path = os.path.join(root, name)
                        repo_nets.append(("tree_" + os.path.relpath(path, self.src).replace("/", "_"), path, None))
        evaluate = os.path.join(self.build, "vtr-eval")
        for label, net, home in repo_nets + self.nets:
            band = net_band(net)
            for name, options in EVAL_RUNS:
                rel = f"eval/{label}/{name}"
                work = self.scratch(rel)
                if home is not None:  # the net file's own folder: its load files and vtr.cfg
                    for entry in os.listdir(home):
                        if os.path.isfile(os.path.join(home, entry)):
                            shutil.copyfile(os.path.join(home, entry), os.path.join(work, entry))
                else:
                    write_cfg(work, DEFAULT_CFG)
                put_load_files(work)
                shutil.copyfile(net, os.path.join(work, "design.vtr"))
                argv = [evaluate, "design.vtr", "--dir", "."]
                for opt in options:
                    if opt == "BAND":
                        argv += ["--from", repr(band[0]), "--to", repr(band[1])]
                    elif opt == "BAND_STEP":
                        argv += ["--from", repr(band[0]), "--to", repr(band[1]),
                                 "--step", repr((band[1] - band[0]) / 8)]
                    else:
                        argv.append(opt)
                self.run(rel, argv, work)

    # ------------------------------------------------------------ the rest

    def python_module(self):
        package = os.path.join(self.build, "python")
        if not os.path.isdir(os.path.join(package, "vantiro")):
            self.write("python/not_built", b"the build has no python/vantiro\n")
            return
        work = self.scratch("python")
        put_load_files(work)
        env = dict(os.environ, PYTHONPATH=package, PYTHONDONTWRITEBYTECODE="1", PYTHONHASHSEED="0")
        script = (f"LOAD_INP = {LOAD_FILES['3.inp']!r}\nS1P = {LOAD_FILES['6.s1p']!r}\n" + PYTHON_SCRIPT)
        self.run("python", ["/usr/bin/python3", "-c", script], work, env=env, timeout=120)

    def build_files(self):
        """The run directory the build generates (vtr.cfg, the grid picture vtr.pic)."""
        for name in sorted(os.listdir(self.run_dir)):
            with open(os.path.join(self.run_dir, name), "rb") as f:
                self.write(os.path.join("build_run", name), f.read())

    def command_lines(self):
        programs = ["vtr-replay", "vtr-eval", "vtr-match"]
        if os.access(os.path.join(self.build, "vtr"), os.X_OK):  # the window program, when built
            programs.insert(0, "vtr")
        for program in programs:
            for option in ("--help", "--version", "--no-such-option"):
                rel = f"cli/{program}{option}"
                self.run(rel, [os.path.join(self.build, program), option], self.scratch(rel))


def write_cfg(work, text):
    with open(os.path.join(work, "vtr.cfg"), "w", encoding="latin-1", newline="") as f:
        f.write(text + "\r\n")


def put_load_files(work):
    for name, text in LOAD_FILES.items():
        if not os.path.exists(os.path.join(work, name)):
            with open(os.path.join(work, name), "w", newline="") as f:
                f.write(text)


def setup_run(work, run_dir, script):
    """The run directory of a key script, as the script checker makes it."""
    for name in ("vtr.cfg", "vtr.pic"):
        if os.path.exists(os.path.join(run_dir, name)):
            shutil.copyfile(os.path.join(run_dir, name), os.path.join(work, name))
    with open(script, "rb") as f:
        lines = [raw.rstrip(b"\r") for raw in f.read().split(b"\n")]
    cfg, no_cfg, removes, files, copies, current = [], False, [], [], [], None
    for raw in lines:
        if raw.startswith(b"#|") and current is not None:
            current[2].append(raw[3:] if raw.startswith(b"#| ") else raw[2:])
            continue
        current = None
        word, _, rest = raw.partition(b" ")
        if word == b"#cfg":
            cfg.append(rest)
        elif word == b"#no-cfg":
            no_cfg = True
        elif word == b"#remove":
            removes.append(rest.strip().decode())
        elif word in (b"#file", b"#file-crlf"):
            current = (rest.strip().decode(), b"\r\n" if word == b"#file-crlf" else b"\n", [])
            files.append(current)
        elif word == b"#copy":
            parts = rest.decode().split()
            copies.append((parts[0], parts[-1] if len(parts) == 2 else os.path.basename(parts[0])))
    if no_cfg:
        if os.path.exists(os.path.join(work, "vtr.cfg")):
            os.remove(os.path.join(work, "vtr.cfg"))
    else:
        write_cfg(work, b"\n".join(cfg).decode("latin-1") if cfg else DEFAULT_CFG)
    for name in removes:
        if os.path.exists(os.path.join(work, name)):
            os.remove(os.path.join(work, name))
    for name, eol, content in files:
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"".join(line + eol for line in content))
    for src, name in copies:
        shutil.copyfile(os.path.join(os.path.dirname(script), src), os.path.join(work, name))


def net_band(path):
    """A band around the net file's f0 (its second line), or 50..150 MHz."""
    try:
        with open(path, "rb") as f:
            f0 = float(f.read(4096).split(b"\n")[1])
    except (OSError, IndexError, ValueError):
        f0 = 100.0
    if not (f0 > 0 and f0 < 1e9):
        f0 = 100.0
    return (f0 * 0.7, f0 * 1.3)


def source_of(build):
    """The source tree a build was configured from (its CMakeCache.txt), else this one."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return HERE


def compare(a, b):
    """Prints the files that are only in one tree or differ; 1 if any."""
    def files(top):
        return {os.path.relpath(os.path.join(root, n), top)
                for root, _, names in os.walk(top) for n in names}
    fa, fb = files(a), files(b)
    problems = [f"only in {a}: {n}" for n in sorted(fa - fb)] + [f"only in {b}: {n}" for n in sorted(fb - fa)]
    for name in sorted(fa & fb):
        with open(os.path.join(a, name), "rb") as f1, open(os.path.join(b, name), "rb") as f2:
            if f1.read() != f2.read():
                problems.append(f"differs: {name}")
    for line in problems:
        print(line)
    print(f"{len(fa | fb)} files, {len(problems)} differences" if problems else f"{len(fa)} files, identical")
    return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser(description="Record every output of a build, or compare two recordings.")
    ap.add_argument("--compare", nargs=2, metavar=("A", "B"), help="compare two recordings")
    ap.add_argument("build", nargs="?", help="the build directory")
    ap.add_argument("out", nargs="?", help="the recording to write (must not exist or be empty)")
    ap.add_argument("--source", help="the tree of the key scripts and net files (default: the build's own)")
    args = ap.parse_args()
    if args.compare:
        return compare(*args.compare)
    if not args.build or not args.out:
        ap.error("give BUILD_DIR OUT_DIR, or --compare A B")
    if os.path.exists(args.out) and os.listdir(args.out):
        ap.error(f"{args.out} is not empty")
    for program in ("vtr-replay", "vtr-eval", "vtr-match"):
        if not os.access(os.path.join(args.build, program), os.X_OK):
            ap.error(f"{args.build} has no {program}")
    rec = Recorder(args.build, args.out, args.source or source_of(args.build))
    try:
        rec.build_files()
        rec.command_lines()
        rec.key_scripts()
        rec.matches()
        rec.evaluations()
        rec.python_module()
    finally:
        shutil.rmtree(rec.scratch_root, ignore_errors=True)
    count, size = rec.total()
    print(f"recorded {count} files, {size} bytes, in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
