"""Input that would give a silently wrong number is refused alike by the
tools and the module: load-file items that are no finite number, a load
of -Z0, a design value no constructor accepts (from a net file or a
pickle); a load far from Z0 is a reflection of about 1, not a match."""
import copyreg
import pickle
import re
import struct
import subprocess

import numpy as np
import pytest

import vantiro
from vantiro import C, L

# A row of a one-row load file and the item the tools name (line 2).
BAD_ROWS = [
    ("100 30 junk", '"junk"'),
    ("100 30 nan", '"nan"'),
    ("100 inf 3", '"inf"'),
    ("100 30 1e309", '"1e309"'),
    ("0x5A 30 1", '"0x5A"'),
    ("100 30 3x", '"3x"'),
    ("100,,3", "an empty item"),
]


def run(*args):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True)


@pytest.mark.parametrize("row, item", BAD_ROWS)
def test_bad_load_file_rows_are_refused_by_both_tools_and_the_module(row, item, work, vtr_eval, vtr_match):
    (work / "7.inp").write_text(f"1\n{row}\n")
    vantiro.Design(z0=50, f0=100, load=30 + 0j).write(work / "1.vtr")
    why = f"7.inp:2: {item} is not a finite number"
    with pytest.raises(ValueError, match=re.escape(why)):
        vantiro.read_load(work / "7.inp")
    with pytest.raises(ValueError, match=re.escape(why)):
        vantiro.match(50, 100, work / "7.inp")
    for out in (run(vtr_match, "--z0", 50, "--f0", 100, "--load-file", work / "7.inp"),
                run(vtr_eval, work / "1.vtr", "--dir", work, "--from", 90, "--to", 110, "--points", 3,
                    "--load", 7)):
        assert out.returncode == 2 and why in out.stderr and out.stdout == "", out


def test_a_load_far_from_z0_is_about_an_open_in_the_tools_and_the_module(work, vtr_eval):
    (work / "7.inp").write_text("1\n99 1e200 0\n")
    d = vantiro.Design(z0=50, f0=99, load=vantiro.read_load(work / "7.inp"), elements=[L(0.05, "S")])
    d.write(work / "1.vtr")
    csv = work / "out.csv"
    subprocess.run([vtr_eval, str(work / "1.vtr"), "--dir", str(work), "--from", "99", "--to", "101",
                    "--points", "3", "--load", "7", "--csv", str(csv)], check=True)
    rows = np.loadtxt(csv, delimiter=",", skiprows=1, ndmin=2)
    g = d.gamma(rows[:, 0])
    assert np.array_equal(g.real, rows[:, 1]) and np.array_equal(g.imag, rows[:, 2])
    assert np.allclose(np.abs(g), 1, atol=1e-12)
    for z in (1e200, -1e200j, 1e308 + 1e308j):
        assert abs(vantiro.Design(z0=50, f0=100, load=z).start_gamma - 1) < 1e-12, z


def test_a_load_of_minus_z0_is_refused(work, vtr_eval, vtr_match):
    for load in (-50, vantiro.StartImpedance("I", -50, "L", 0), vantiro.StartImpedance("A", -0.02, "C", 0)):
        with pytest.raises(ValueError, match="no finite reflection coefficient"):
            vantiro.Design(z0=50, f0=100, load=load)
    # -Z0 at a row away from f0: f0 itself has a resistance above 0.
    (work / "7.inp").write_text("2\n100 25 -30\n120 -50 0\n")
    why = "the load at 120 MHz has no finite reflection coefficient (it is -Z0, Z0 = 50 ohm)"
    with pytest.raises(ValueError, match=re.escape(why)):
        vantiro.Design(z0=50, f0=100, load=vantiro.read_load(work / "7.inp"))
    with pytest.raises(ValueError, match=re.escape(why)):
        vantiro.match(50, 100, work / "7.inp")
    with pytest.raises(ValueError, match=re.escape(why)):
        vantiro.optimise(50, (90, 110), work / "7.inp", max_elements=2)
    vantiro.Design(z0=50, f0=100, load=25 - 30j).write(work / "1.vtr")
    for out in (run(vtr_match, "--z0", 50, "--f0", 100, "--load-file", work / "7.inp"),
                run(vtr_match, "--z0", 50, "--band", "90,110", "--optimise", "--max-elements", 2,
                    "--load-file", work / "7.inp"),
                run(vtr_eval, work / "1.vtr", "--dir", work, "--from", 90, "--to", 110, "--points", 3,
                    "--load", 7)):
        assert out.returncode == 2 and why in out.stderr, out
    # The same table at another Z0 is no -Z0.
    assert isinstance(vantiro.Design(z0=75, f0=100, load=vantiro.read_load(work / "7.inp")).load, vantiro.LoadTable)


# Net-file line (from 1) and text: what a tampered file or pickle holds.
TAMPERED = [
    (3, b" -50 ", "Z0 must be above 0 ohm, not -50"),
    (2, b" -5 ", "f0 must be above 0 MHz, not -5"),
    (4, b" 9 ", ":4: the element count must be a whole number 0..8, not \"9\""),
    (62 + 6, b" 81 ", ":68: element 1's kind must be 0 or the code of an element kind"),
    (62 + 8, b" 48 ", "element 1: the connection must be S or P"),  # "0", a line's
]


@pytest.mark.parametrize("line, text, why", TAMPERED)
def test_a_tampered_net_file_or_pickle_is_refused_naming_the_value(line, text, why, work, vtr_eval):
    d = vantiro.Design(z0=50, f0=100, load=25 - 30j, elements=[L(0.0875, "S"), C(31.8, "P")])
    lines = d.net_file_bytes().split(b"\r\n")
    lines[line - 1] = text
    bad = b"\r\n".join(lines)

    class Tampered:
        """Pickles as a Design whose state holds the edited net file."""
        def __reduce__(self):
            return copyreg._reconstructor, (vantiro.Design, object, None), (bad, None)

    with pytest.raises(ValueError, match=re.escape(why)):
        pickle.loads(pickle.dumps(Tampered()))
    (work / "1.vtr").write_bytes(bad)
    with pytest.raises(ValueError, match=re.escape(why)):
        vantiro.read_net(work / "1.vtr")
    with pytest.raises(ValueError, match=re.escape(why)):
        vantiro.Design.from_net_file_bytes(bad, "the bytes")
    if line in (4, 68):  # the tools' own read refuses it too (vtr-eval takes Z0 < 0 as the program does)
        out = run(vtr_eval, work / "1.vtr", "--from", 90, "--to", 110, "--points", 3)
        assert out.returncode == 2 and why in out.stderr, out


def test_values_no_design_holds_are_refused_wherever_they_come_from(work):
    (work / "7.inp").write_text("1\n100 25 -30\n")
    state = pickle.dumps(vantiro.read_load(work / "7.inp"), protocol=2)
    # Tampered in place (same lengths): the kind, and R = 25 as NaN.
    nan = struct.pack(">d", float("nan"))
    cases = [
        (lambda: pickle.loads(state.replace(b"table", b"tablX")), ValueError, 'not "tablX"'),
        (lambda: pickle.loads(state.replace(struct.pack(">d", 25.0), nan)), ValueError, "finite"),
        # The object, then a state of one value ("table",) in place of three.
        (lambda: pickle.loads(state[:state.index(b"X\x05")] + b"X\x05\x00\x00\x00table\x85b."), ValueError,
         "three values"),
        (lambda: vantiro.match(50, 100, float("inf")), ValueError, "a finite R above 0"),
        (lambda: vantiro.match(50, 100, complex(float("inf"), 5)), ValueError, "a finite R above 0"),
        (lambda: vantiro.optimise(50, (90, 110), float("inf")), ValueError, "a finite R above 0"),
        (lambda: vantiro.read_net("a\0b.vtr"), ValueError, "a path cannot hold a NUL character"),
        (lambda: vantiro.read_load(str(work / "7.inp") + "\0x"), ValueError, "a path cannot hold a NUL"),
        (lambda: vantiro.Design().write("1\0.vtr"), ValueError, "a path cannot hold a NUL"),
    ]
    for call, error, message in cases:
        with pytest.raises(error, match=re.escape(message)):
            call()
