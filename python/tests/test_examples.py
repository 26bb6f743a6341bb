"""The examples run as a user runs them: the Dask batch on a LocalCluster of
two workers over a few generated antenna files (one of them broken)."""
import csv
import os
import subprocess
import sys

import numpy as np

import vantiro

PI = 3.1415927


def antenna_s1p(r, l_uh, c_pf, f_mhz):
    """A series RLC antenna as a Touchstone 1-port at 50 ohm (MHz, RI)."""
    w = 2 * PI * f_mhz
    z = r + 1j * (w * l_uh - 1 / (w * c_pf * 1e-6))
    s = (z - 50) / (z + 50)
    return "# MHz S RI R 50\n" + "".join(f"{f!r} {g.real!r} {g.imag!r}\n" for f, g in zip(f_mhz, s))


def run_batch(examples, folder, out, *extra):
    # Dask's workers keep their scratch beside the test's files, not in /tmp.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path), DASK_TEMPORARY_DIRECTORY=str(out.parent))
    subprocess.run([sys.executable, str(examples / "batch_dask.py"), str(folder), "--band", "95,105",
                    "--out", str(out), *extra], check=True, env=env, capture_output=True, timeout=300)
    with open(out, newline="") as f:
        return list(csv.DictReader(f))


def test_batch_dask_writes_one_row_per_file(work, examples):
    f = np.linspace(80, 120, 81)
    units = {"unit1.s1p": (20, 0.3, 9.0), "unit2.s1p": (35, 0.28, 9.5), "unit3.s1p": (12, 0.33, 8.2)}
    folder = work / "measured"
    folder.mkdir()
    for name, (r, l_uh, c_pf) in units.items():
        (folder / name).write_text(antenna_s1p(r, l_uh, c_pf, f))
    (folder / "unit4.s1p").write_text("# MHz S RI R 50\n100 0.5\n")
    (folder / "notes.txt").write_text("not a measurement\n")
    design = vantiro.Design(z0=50, f0=100, load=20 + 5j, elements=[vantiro.C(30, "P"), vantiro.L(0.05, "S")])
    design.write(work / "1.vtr")
    options = ["--design", str(work / "1.vtr"), "--tol", "5,5", "--copies", "200", "--swr-limit", "3",
               "--optimise", "2"]
    rows = run_batch(examples, folder, work / "out.csv", "--workers", "2", *options)
    assert [r["file"] for r in rows] == ["unit1.s1p", "unit2.s1p", "unit3.s1p", "unit4.s1p"]
    assert "unit4.s1p:2:" in rows[3]["error"] and rows[3]["worst_swr"] == ""
    band = np.linspace(95, 105, 401)
    for row in rows[:3]:
        assert row["error"] == ""
        load = vantiro.read_load(folder / row["file"])
        best = vantiro.match(50, 100, load, band=(95, 105))[0]
        assert float(row["worst_swr"]) == best.worst_swr and row["family"] == best.family
        ladder = vantiro.optimise(50, (95, 105), load, max_elements=2, swr_limit=3)[0]
        assert float(row["ladder_worst_swr"]) == ladder.listed_worst_swr <= best.worst_swr
        d = design.copy()
        d.load = load
        y = d.yield_(band, {"L": 5, "C": 5}, copies=200, swr_limit=3)
        assert float(row["yield_percent"]) == y.yield_percent
    assert len({row["yield_percent"] for row in rows[:3]}) > 1  # the units differ
    # A running cluster by its address gives the same rows.
    import dask
    from dask.distributed import LocalCluster
    with dask.config.set({"temporary-directory": str(work)}), \
            LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        again = run_batch(examples, folder, work / "again.csv", "--scheduler", cluster.scheduler_address,
                          *options)
    assert again == rows


def test_match_antenna_runs_and_plots(work, examples):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path), MPLBACKEND="Agg")
    env.pop("DISPLAY", None)
    out = subprocess.run([sys.executable, str(examples / "match_antenna.py"), "--plot", str(work / "m.png")],
                         check=True, env=env, capture_output=True, text=True, timeout=300).stdout
    assert "worst SWR" in out and "yield" in out
    assert (work / "m.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_examples_run_as_programs_and_in_a_notebook(work, examples):
    for f in examples.glob("*.py"):
        assert os.access(f, os.X_OK), f"{f.name} is not executable"
    # A notebook kernel runs the cells with its own command line in sys.argv.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path), MPLBACKEND="Agg")
    env.pop("DISPLAY", None)
    code = ("import runpy, sys; sys.argv = ['ipykernel_launcher.py', '-f', 'kernel-1.json']; "
            f"runpy.run_path({str(examples / 'match_antenna.py')!r}, run_name='notebook')")
    out = subprocess.run([sys.executable, "-c", code], cwd=work, check=True, env=env, capture_output=True,
                         text=True, timeout=300).stdout
    assert "worst SWR" in out
    assert (work / "match.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
