"""The Python module against the workbench's own tools and against scikit-rf:
the same design through vtr-eval gives the same bits, scikit-rf's cascade of
the same chain the same physics, a net file reads back as it was written,
and bad input raises the documented exceptions without harming the
interpreter."""
import pathlib
import random
import re
import subprocess

import numpy as np
import pytest

import vantiro
from vantiro import C, L, M, StartImpedance, T, Z
from conftest import SKRF_DATA

PI = 3.1415927  # the workbench's pi

# A load file of five rows (MHz, R, X), for the designs whose load follows f.
LOAD_INP = "5\n80 20 -40\n95 24 -31\n100 25 -30\n110 31 -22\n130 40 -5\n"

EVERY_KIND = [Z(10, 15, "S"), L(0.05, "S"), T(0.3, "0", 75, 0.66, 0.5), C(22, "P"),
              T(0.12, "4", 50, 0.8, 0.1), M(1.4), T(0.45, "1", 60, 0.7, 0.2), L(0.12, "P")]
PEER_CHAIN = [C(220, "S"), L(1.5, "P"), Z(3, -8, "S"), T(2.7, "0", 50, 0.66, 0.02), M(0.8),
              C(330, "P"), L(0.22, "S"), T(1.1, "3", 93, 0.84, 0)]

# name: (z0, f0, load, elements, band MHz); "table" is LOAD_INP.
DESIGNS = {
    "fixed_load_lc": (50, 100, 25 - 30j, [L(0.0875, "S"), C(31.8, "P")], (50, 150)),
    "every_kind": (75, 144, 12 - 40j, EVERY_KIND, (100, 200)),
    "series_rl_start": (50, 10, StartImpedance("I", 12.5, "L", 0.3), PEER_CHAIN, (1, 30)),
    "parallel_gc_start": (50, 100, StartImpedance("A", 0.01, "C", 15), [L(0.1, "S"), C(10, "P")], (60, 140)),
    "reflection_start": (50, 100, StartImpedance("C", 0.6, " ", -35), [T(0.4, "2", 50, 1, 0.3)], (60, 140)),
    "load_table": (50, 100, "table", [L(0.0875, "S"), C(31.8, "P")], (70, 140)),
    "measured_load": (50, 600000, "measured", [C(0.002, "S"), L(1e-5, "P")], (520000, 700000)),
    "empty_chain": (50, 100, 30 + 10j, [], (10, 20)),
    "lossy_parts": (50, 100, 25 - 30j, [L(0.0875, "S", esr=0.7), C(31.8, "P", esr=0.2), L(0.3, "P", esr=3),
                                        C(100, "S", esr=0.1)], (50, 150)),
}


def make_design(name, work):
    z0, f0, load, elements, band = DESIGNS[name]
    if load == "table":
        (work / "7.inp").write_text(LOAD_INP)
        load = vantiro.read_load(work / "7.inp")
    elif load == "measured":
        (work / "7.s1p").write_bytes((SKRF_DATA / "ro,1.s1p").read_bytes())
        load = vantiro.read_load(work / "7.s1p")
    return vantiro.Design(z0=z0, f0=f0, load=load, elements=elements), band


def vtr_eval_csv(vtr_eval, work, net, band, points, extra=()):
    csv = work / "out.csv"
    subprocess.run([vtr_eval, str(net), "--dir", str(work), "--from", repr(band[0]), "--to", repr(band[1]),
                    "--points", str(points), "--csv", str(csv), *extra], check=True)
    return np.loadtxt(csv, delimiter=",", skiprows=1, ndmin=2)


@pytest.mark.parametrize("name", sorted(DESIGNS))
def test_gamma_is_vtr_eval_bit_for_bit(name, work, vtr_eval):
    d, band = make_design(name, work)
    d.write(work / "1.vtr")
    extra = ["--load", "7"] if d.load.__class__ is vantiro.LoadTable else []
    rows = vtr_eval_csv(vtr_eval, work, work / "1.vtr", band, 1001, extra)
    for threads in (1, 3):
        g = d.gamma(rows[:, 0], threads=threads)
        assert np.array_equal(g.real, rows[:, 1]) and np.array_equal(g.imag, rows[:, 2]), threads
    # With points along each arc, as the workbench draws them.
    arcs = vtr_eval_csv(vtr_eval, work, work / "1.vtr", band, 101, extra + ["--arc-points", "20"])
    g = d.gamma(arcs[:, 0], arc_points=20)
    assert np.array_equal(g.real, arcs[:, 1]) and np.array_equal(g.imag, arcs[:, 2])
    # The design read back from its file gives the same bits.
    back = vantiro.read_net(work / "1.vtr")
    if extra:
        back.load = d.load
    assert np.array_equal(back.gamma(rows[:, 0]), d.gamma(rows[:, 0]))


@pytest.mark.parametrize("name", sorted(DESIGNS))
def test_fast_gamma_is_vtr_eval_fast_and_near_the_exact_one(name, work, vtr_eval):
    d, band = make_design(name, work)
    d.write(work / "1.vtr")
    extra = ["--load", "7"] if d.load.__class__ is vantiro.LoadTable else []
    rows = vtr_eval_csv(vtr_eval, work, work / "1.vtr", band, 1001, extra + ["--fast"])
    fast = d.gamma(rows[:, 0], exact=False)
    assert np.array_equal(fast.real, rows[:, 1]) and np.array_equal(fast.imag, rows[:, 2])
    assert np.max(np.abs(fast - d.gamma(rows[:, 0]))) <= 1e-12


def test_gamma_keeps_the_shape_and_takes_lists_and_scalars():
    d, _ = make_design("fixed_load_lc", None)
    f = np.linspace(90, 110, 12).reshape(3, 4)
    g = d.gamma(f)
    assert g.shape == (3, 4) and g.dtype == np.complex128
    assert g[1, 2] == d.gamma([f[1, 2]])[0] == d.gamma(float(f[1, 2]))
    assert d.gamma(np.array([], dtype=float)).shape == (0,)


def test_yield_is_vtr_eval_monte_carlo(work, vtr_eval):
    d, _ = make_design("fixed_load_lc", work)
    d.write(work / "1.vtr")
    out = subprocess.run([vtr_eval, str(work / "1.vtr"), "--from", "97", "--to", "103", "--points", "5",
                          "--monte-carlo", "300", "--tol", "5,5,5,2,2,1", "--swr-limit", "1.2"],
                         check=True, capture_output=True, text=True).stdout
    passing, copies = map(int, re.search(r"\((\d+) of (\d+) copies", out).groups())
    table = np.array([[float(v) for v in line.split()] for line in out.splitlines()[2:]])
    y = d.yield_(np.linspace(97, 103, 5), {"Z": 5, "C": 5, "L": 5, "TLEN": 2, "TZ": 2, "N": 1}, copies=300,
                 swr_limit=1.2)
    assert (y.passing, y.copies) == (passing, copies) and 0 < passing < copies
    np.testing.assert_allclose(y.worst_rl_db, table[:, 1], atol=5e-5)
    np.testing.assert_allclose(y.median_rl_db, table[:, 2], atol=5e-5)
    np.testing.assert_allclose(y.best_rl_db, table[:, 3], atol=5e-5)


def skrf_cascade(design, f_mhz):
    """scikit-rf's own cascade of the design's chain (pi as the workbench's)."""
    import skrf
    freq = skrf.Frequency.from_f(f_mhz, unit="mhz")
    z0 = design.z0
    m = skrf.media.DefinedGammaZ0(frequency=freq, z0=z0)
    w = 2 * PI * f_mhz * 1e6  # omega with the workbench's pi
    ntwk = m.load(design.start_gamma)
    for e in design.elements:
        if e.kind in "LCZ":
            z = {"L": 1j * w * e.value * 1e-6, "C": 1 / (1j * w * e.value * 1e-12),
                 "Z": np.full(len(f_mhz), e.value + 1j * e.x)}[e.kind]
            two_port = m.shunt(m.load((z - z0) / (z + z0))) if e.connection == "P" else _series(m, z, z0)
            ntwk = two_port ** ntwk
        elif e.kind == "T":
            # The workbench applies the attenuation over the electrical
            # length l/v, as the phase: g = (A/8.68589 + j w/c)/v per metre.
            beta = w / (299.792e6 * e.velocity_factor)
            alpha = e.loss_db_per_m / 8.68589 / e.velocity_factor
            # A medium of impedance Zl: scikit-rf's cascade joins its ports
            # to those at Z0.
            line = skrf.media.DefinedGammaZ0(frequency=freq, z0=e.line_ohm, gamma=alpha + 1j * beta)
            if e.connection == "0":
                ntwk = line.line(e.value, unit="m") ** ntwk
            else:
                end = line.open() if e.connection in "13" else line.short()
                stub = line.line(e.value, unit="m") ** end
                zs = e.line_ohm * (1 + stub.s[:, 0, 0]) / (1 - stub.s[:, 0, 0])
                two_port = m.shunt(m.load((zs - z0) / (zs + z0))) if e.connection in "34" else _series(m, zs, z0)
                ntwk = two_port ** ntwk
        else:
            pytest.fail(f"no scikit-rf counterpart for kind {e.kind}")
    # The input referred to Z0, whatever the last port's impedance.
    zin = ntwk.z0[:, 0] * (1 + ntwk.s[:, 0, 0]) / (1 - ntwk.s[:, 0, 0])
    return (zin - z0) / (zin + z0)


def _series(m, z, z0):
    """A series impedance z as a 2-port of the medium m."""
    s11 = z / (z + 2 * z0)
    s21 = 2 * z0 / (z + 2 * z0)
    s = np.stack([np.stack([s11, s21], -1), np.stack([s21, s11], -1)], -2)
    import skrf
    return skrf.Network(frequency=m.frequency, s=s, z0=z0)


@pytest.mark.parametrize("name", ["fixed_load_lc", "reflection_start"])
def test_to_skrf_is_scikit_rf_cascade(name):
    d, band = make_design(name, None)
    f = np.linspace(band[0], band[1], 41)
    ours = d.to_skrf(f)
    # The start point of a fixed load is the same at every frequency.
    assert ours.s.shape == (41, 1, 1) and np.all(ours.z0 == d.z0)
    np.testing.assert_allclose(ours.f, f * 1e6)
    assert np.max(np.abs(ours.s[:, 0, 0] - skrf_cascade(d, f))) < 1e-6


def test_to_skrf_lines_and_stubs():
    d = vantiro.Design(z0=50, f0=100, load=40 + 25j,
                       elements=[T(0.3, "0", 75, 0.66, 0.5), T(0.12, "4", 50, 0.8, 0.1), T(0.2, "3", 60, 0.9, 0),
                                 C(15, "S"), L(0.04, "P"), Z(5, -12, "P"), T(0.35, "0", 50, 1, 0)])
    f = np.linspace(60, 160, 51)
    assert np.max(np.abs(d.to_skrf(f).s[:, 0, 0] - skrf_cascade(d, f))) < 1e-6


def test_load_from_skrf_reads_as_the_touchstone_file(work):
    import skrf
    path = SKRF_DATA / "ro,1.s1p"
    from_skrf = vantiro.load_from_skrf(skrf.Network(str(path)))
    from_file = vantiro.read_load(path)
    assert len(from_skrf) == len(from_file) > 1
    for col in ("f_mhz", "r_ohm", "x_ohm"):
        np.testing.assert_allclose(getattr(from_skrf, col), getattr(from_file, col), rtol=1e-12, atol=1e-9)
    a = vantiro.Design(z0=50, f0=from_file.f_mhz[3], load=from_file, elements=[C(0.5, "S")])
    b = vantiro.Design(z0=50, f0=from_file.f_mhz[3], load=from_skrf, elements=[C(0.5, "S")])
    f = np.linspace(from_file.f_mhz[0], from_file.f_mhz[-1], 301)
    assert np.max(np.abs(a.gamma(f) - b.gamma(f))) < 1e-12


def test_net_file_round_trip(work):
    d, _ = make_design("every_kind", work)
    d.write(work / "1.vtr")
    text = (work / "1.vtr").read_bytes()
    # Fields a script does not set (calculator operands, a spare row, its
    # texts) come back as the file holds them.
    lines = text.split(b"\r\n")
    lines[21] = b" 12.5 "     # calcA1
    lines[27] = b"*"          # calcOp
    lines[60] = b" 3.25 "     # elemAux row 10, column 2
    lines[124] = b" 77 "      # elemData row 10, column 3
    (work / "2.vtr").write_bytes(b"\r\n".join(lines))
    back = vantiro.read_net(work / "2.vtr")
    back.write(work / "3.vtr")
    assert (work / "3.vtr").read_bytes() == (work / "2.vtr").read_bytes()
    assert back.elements == d.elements and back.z0 == 75 and back.f0 == 144 and back.load == 12 - 40j
    # A changed design is what its file reads back.
    back.elements = back.elements[:3]
    back.f0 = 150
    back.write(work / "4.vtr")
    assert vantiro.read_net(work / "4.vtr") == back


def test_changes_work_as_the_workbench_entries():
    d = vantiro.Design(z0=50, f0=10, load=StartImpedance("I", 12.5, "L", 0.3))
    g10 = d.start_gamma
    d.f0 = 20  # a start point that follows f0 is formed again
    assert d.start_gamma != g10
    d.load = 25 - 30j
    g = d.start_gamma
    d.z0 = 75  # the Z0 entry keeps the start point's reflection coefficient
    assert d.start_gamma == g
    d.load = 25 - 30j
    assert abs(d.start_gamma - (25 - 30j - 75) / (25 - 30j + 75)) < 1e-15


def test_bad_values_raise_value_error():
    d, _ = make_design("fixed_load_lc", None)
    cases = [
        (lambda: d.gamma([100, float("nan")]), "frequency 1 is nan"),
        (lambda: d.gamma([float("inf")]), "finite and above 0"),
        (lambda: d.gamma([0.0]), "above 0 MHz"),
        (lambda: d.gamma(np.array([100 + 1j])), "not complex"),
        (lambda: d.gamma([100], threads=-1), "0..1024"),
        (lambda: d.gamma([100], arc_points=0), "arc_points must be a whole number 1..100"),
        (lambda: setattr(d, "z0", 0), "Z0 must be above 0"),
        (lambda: setattr(d, "f0", float("nan")), "f0 must be a finite"),
        (lambda: setattr(d, "elements", [L(1)] * 9), "at most 8"),
        (lambda: setattr(d, "elements", [L(1, "X")]), "element 1: the connection must be S or P"),
        (lambda: setattr(d, "elements", [C(1), T(1, "7")]), "element 2: a line's connection must be 0..4"),
        (lambda: setattr(d, "elements", [vantiro.Element("Q", 1, "S")]), "kind must be Z, L, C, T or M"),
        (lambda: setattr(d, "elements", [L(float("nan"))]), "finite"),
        (lambda: setattr(d, "load", StartImpedance("I", 10, "Q", 1)), "must be X, C or L"),
        (lambda: setattr(d, "load", "50"), "a load is"),
        (lambda: d.yield_([100], [5] * 6, copies=0), "copies must be"),
        (lambda: d.yield_([100], [5] * 6, copies=100000), "copies must be"),
        (lambda: d.yield_([100], [5, 5, 5, 5, 5, 101]), "tolerance of N must be 0..100"),
        (lambda: d.yield_([100], [5] * 5), "six percentages"),
        (lambda: d.yield_([100], [5] * 6, swr_limit=0.5), "at least 1"),
        (lambda: d.yield_([], [5] * 6), "no frequencies"),
    ]
    for call, message in cases:
        with pytest.raises(ValueError, match=re.escape(message)):
            call()
    # Nothing was changed by the refused values.
    assert d == make_design("fixed_load_lc", None)[0]


@pytest.mark.parametrize("port", [1, 2])
def test_two_port_load_is_vtr_eval_at_the_same_port(port, work, vtr_eval):
    (work / "7.s2p").write_bytes((SKRF_DATA / "ntwk1.s2p").read_bytes())
    d = vantiro.Design(z0=50, f0=1500, load=vantiro.read_load(work / "7.s2p", port=port),
                       elements=[C(2.2, "S"), L(0.004, "P")])
    d.write(work / "1.vtr")
    rows = vtr_eval_csv(vtr_eval, work, work / "1.vtr", (1000, 2000), 201, ["--load", "7", "--port", str(port)])
    g = d.gamma(rows[:, 0])
    assert np.array_equal(g.real, rows[:, 1]) and np.array_equal(g.imag, rows[:, 2])


def test_bad_files_raise_os_error_or_value_error(work):
    (work / "plain.vtr").write_text("not a net file\r\n")
    (work / "folder.vtr").mkdir()
    (work / "bad.s1p").write_text("# MHz S RI R 50\n100 0.1\n")
    (work / "none.inp").write_text("0\n")
    (work / "ok.inp").write_text(LOAD_INP)
    cases = [
        (vantiro.read_net, work / "missing.vtr", OSError, "missing.vtr: cannot open the net file"),
        (vantiro.read_net, work / "folder.vtr", OSError, "not a regular file"),
        (vantiro.read_net, work / "plain.vtr", ValueError, "not a net file of the workbench"),
        (vantiro.read_load, work / "missing.inp", OSError, "cannot open the load file"),
        (vantiro.read_load, work / "bad.s1p", ValueError, "bad.s1p:2:"),
        (vantiro.read_load, work / "none.inp", ValueError, "holds no rows"),
        (vantiro.read_load, work / "plain.vtr", ValueError, "must end in .inp, .s1p or .s2p"),
        (lambda p: vantiro.read_load(p, port=3), work / "none.inp", ValueError, "the port must be 1 or 2"),
        (lambda p: vantiro.read_load(p, port=2), work / "ok.inp", ValueError, "needs a 2-port"),
        (lambda p: make_design("fixed_load_lc", None)[0].write(p), work / "nowhere" / "1.vtr", OSError, "1.vtr"),
    ]
    for call, arg, error, message in cases:
        with pytest.raises(error, match=re.escape(message)):
            call(arg)


def test_fuzzed_net_files_read_or_raise(work):
    d, _ = make_design("every_kind", work)
    good = d.net_file_bytes()
    rng = random.Random(25)
    f = np.linspace(100, 200, 7)
    for i in range(300):
        data = bytearray(good)
        for _ in range(rng.randint(1, 20)):
            pos = rng.randrange(len(data))
            data[pos:pos + rng.randint(0, 8)] = bytes(rng.randrange(256) for _ in range(rng.randint(0, 8)))
        path = work / "fuzz.vtr"
        path.write_bytes(bytes(data))
        try:
            fuzzed = vantiro.read_net(path)
        except ValueError:
            continue
        g = fuzzed.gamma(f)  # whatever the file held: no crash, an array back
        assert g.shape == f.shape
        fuzzed.write(work / "again.vtr")
        assert vantiro.read_net(work / "again.vtr") == fuzzed


def test_load_from_skrf_refuses_what_is_no_one_port_load():
    import skrf
    two_port = skrf.Network(str(SKRF_DATA / "ntwk1.s2p"))
    with pytest.raises(ValueError, match="1-port"):
        vantiro.load_from_skrf(two_port)
    one = skrf.Network(str(SKRF_DATA / "ro,1.s1p"))
    one.z0 = np.linspace(40, 60, len(one.f))
    one.s_def = "pseudo"
    with pytest.raises(ValueError, match="power waves"):
        vantiro.load_from_skrf(one)


def test_load_from_skrf_of_a_field_solver_reads_as_its_file():
    """A port impedance per frequency (complex) is taken as the file's
    comments give it: the load is the file's, read by read_load."""
    import skrf
    path = SKRF_DATA.parent / "tests" / "hfss_twoport.s2p"
    net = skrf.Network(str(path))
    port1 = skrf.Network(frequency=net.frequency, s=net.s[:, :1, :1], z0=net.z0[:, :1])
    from_skrf, from_file = vantiro.load_from_skrf(port1), vantiro.read_load(path)
    assert len(from_skrf) == len(from_file) > 1
    for col in ("f_mhz", "r_ohm", "x_ohm"):
        np.testing.assert_allclose(getattr(from_skrf, col), getattr(from_file, col), rtol=1e-12, atol=1e-9)


# load, options of vtr-match, keyword arguments of vantiro.match
MATCH_CASES = {
    "fixed_band_e12": ("25,-30", ["--band", "95,105", "--e-series", "E12"], dict(band=(95, 105), e_series="E12")),
    "line_75": ("100,40", ["--line", "75,0.66"], dict(line=(75, 0.66))),
    "load_file": ("table", [], {}),
}


@pytest.mark.parametrize("name", sorted(MATCH_CASES))
def test_match_is_vtr_match(name, work, vtr_match):
    import json
    load, options, kwargs = MATCH_CASES[name]
    if load == "table":
        (work / "7.inp").write_text(LOAD_INP)
        args, load = ["--load-file", str(work / "7.inp")], work / "7.inp"
    else:
        args = ["--load", load]
        load = complex(*map(float, load.split(",")))
    out = subprocess.run([vtr_match, "--z0", "50", "--f0", "100", *args, *options, "--dir", str(work), "--json"],
                         check=True, capture_output=True, text=True).stdout
    listed = json.loads(out)["solutions"]
    ours = vantiro.match(50, 100, load, **kwargs)
    assert len(ours) == len(listed) > 0
    for r, s in zip(ours, listed):
        assert r.family == s["family"]
        np.testing.assert_allclose([e.value for e in r.design.elements], [e["value"] for e in s["elements"]],
                                   rtol=1e-15)
        assert (r.band_mhz[0], r.band_mhz[1]) == (s["band"]["low_mhz"], s["band"]["high_mhz"])
        assert r.worst_swr == s["worst_swr"] and r.nodal_q == s["nodal_q"]
        if "e_series" in kwargs:
            assert r.e_series_swr_f0 == s["e_series_swr_f0"]
        # The design is the net file vtr-match writes.
        assert r.design.net_file_bytes() == pathlib.Path(s["path"]).read_bytes()


def test_designs_pickle_with_their_loads(work):
    import pickle
    (work / "7.inp").write_text(LOAD_INP)
    loads = [25 - 30j, vantiro.read_load(work / "7.inp"), vantiro.read_load(SKRF_DATA / "ro,1.s1p")]
    for load in loads:
        d = vantiro.Design(z0=50, f0=100 if not isinstance(load, vantiro.LoadTable) or len(load) < 10 else 600000,
                           load=load, elements=[L(0.0875, "S"), C(31.8, "P")])
        back = pickle.loads(pickle.dumps(d))
        assert back == d
        f = np.linspace(d.f0 * 0.9, d.f0 * 1.1, 11)
        assert np.array_equal(back.gamma(f), d.gamma(f))


def test_optimise_is_vtr_match_optimise(work, vtr_match):
    import json
    out = subprocess.run([vtr_match, "--z0", "50", "--band", "300,500", "--optimise", "--max-elements", "2",
                          "--load-model", "parallel:R=200,C=10p", "--tol", "2,2", "--copies", "300",
                          "--dir", str(work), "--json"], check=True, capture_output=True, text=True).stdout
    listed = json.loads(out)
    ours = vantiro.optimise(50, (300, 500), "parallel:R=200,C=10p", max_elements=2, tol=(2, 2), copies=300)
    assert len(ours) == len(listed["networks"]) > 1
    assert ours.bode_fano_gamma == listed["bode_fano_gamma"] is not None
    for r, s in zip(ours, listed["networks"]):
        assert (r.topology, r.worst_swr, r.yield_percent) == (s["topology"], s["worst_swr"], s["yield_percent"])
        assert r.design.net_file_bytes() == pathlib.Path(s["path"]).read_bytes()
    # The best network ends where its listing says, in the design's own evaluation.
    assert abs(ours[0].design.gamma([ours.f0_mhz])[0] - ours[0].gamma_f0) < 1e-12
    for kwargs, message in [(dict(band=(500, 300)), ""), (dict(max_elements=9), ""),
                            (dict(topology="LS,XP"), "topology LS,XP"), (dict(rank="best"), "rank")]:
        args = dict(z0=50, band=(300, 500), load=100 - 20j)
        args.update(kwargs)
        with pytest.raises(ValueError, match=re.escape(message)):
            vantiro.optimise(**args)


def test_lossy_parts_take_an_esr():
    # esr 0 is the lossless part; above 0 the lossy kind, shown and read back.
    assert L(0.1, "P", esr=0) == L(0.1, "P") and L(0.1, "P").kind == "L" and C(22).esr == 0
    parts = [L(0.1, "S", esr=0.5), C(22, "P", esr=0.25)]
    assert [(e.kind, e.esr) for e in parts] == [("l", 0.5), ("c", 0.25)]
    assert [repr(e) for e in parts] == ["L(0.1, 'S', esr=0.5)", "C(22.0, 'P', esr=0.25)"]
    d = vantiro.Design(z0=50, f0=100, load=50, elements=parts)
    assert d.elements == parts
    # Series dz = (ESR + jwL)/Z0, then the shunt dy = Z0/(ESR - j/(wC)).
    w = 2 * 3.1415927 * 100
    z = 1 / (1 / (1 + (0.5 + 1j * w * 0.1) / 50) + 50 / (0.25 - 1j / (w * 22e-6)))
    assert abs(d.gamma([100])[0] - (z - 1) / (z + 1)) < 1e-14
    for bad in (-1, float("nan"), float("inf")):
        with pytest.raises(ValueError, match="ESR must be"):
            L(0.1, esr=bad)
        with pytest.raises(ValueError, match="ESR must be"):
            C(10, "P", esr=bad)
    # The optimiser's designs hold each part's loss: their worst SWR is the listed one.
    for r in vantiro.optimise(50, (300, 500), "parallel:R=200,C=10p", max_elements=3, q_l=30, q_c=200)[:6]:
        assert r.loss_written
        worst = np.abs(r.design.gamma(np.linspace(300, 500, 101))).max()
        assert abs((1 + worst) / (1 - worst) - r.listed_worst_swr) < 1e-9 * r.listed_worst_swr


# A measured load from 75 to 110 GHz, as an antenna's file gives it.
ANTENNA = "# GHz S RI R 50\n75 0.6 0.2\n90 0.3 -0.1\n110 0.1 0.4\n"
OUTSIDE_CALLS = {
    "gamma": lambda load, f: vantiro.Design(f0=90e3, load=load).gamma(f),
    "yield_": lambda load, f: vantiro.Design(f0=90e3, load=load).yield_(f, [1] * 6, copies=10),
    "match": lambda load, f: vantiro.match(50, f[0], load, band=(min(f), max(f))),
    "optimise": lambda load, f: vantiro.optimise(50, (min(f), max(f)), load, max_elements=1, f0=f[0]),
}


@pytest.mark.parametrize("call", sorted(OUTSIDE_CALLS))
def test_frequencies_outside_a_measured_load(call):
    """Wholly outside the data (a band in Hz, as scikit-rf counts) is a
    ValueError naming the data's range; partly outside, a warning at the
    caller's line; inside, nothing to say."""
    import warnings
    load = vantiro.load_from_touchstone(ANTENNA, "the antenna")
    run = OUTSIDE_CALLS[call]
    with pytest.raises(ValueError, match=re.escape("the data cover 75000 .. 110000 MHz; 9.5e+10 .. 1.05e+11 MHz lie "
                                                   "wholly outside them (frequencies are in MHz: 9.5e+10 Hz is 95000 MHz)")):
        run(load, [95e9, 105e9])
    with pytest.raises(ValueError, match="2400 .. 2500 MHz lie wholly outside them$"):
        run(load, [2400, 2500])
    with pytest.warns(UserWarning, match=re.escape("the data cover 75000 .. 110000 MHz; outside, the end point is held")) as w:
        run(load, [100e3, 120e3])
    assert len(w) == 1 and w[0].filename == __file__
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        run(load, [95e3, 105e3])
