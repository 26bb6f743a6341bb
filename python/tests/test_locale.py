"""The module under a process locale with a decimal comma (what
locale.setlocale(locale.LC_ALL, "") gives an Italian or a German user, and
what GUI toolkits set): designs, their net files, load files, listings and
every figure are those of the C locale, bit for bit."""
import locale
import struct

import numpy as np
import pytest

import vantiro
from vantiro import C, L, T

LOCALES = ["it_IT.UTF-8", "de_DE.UTF-8"]
LOAD_INP = "5\n80 20 -40\n95 24.5 -31\n100 25 -30.25\n110 31 -22\n130 40 -5\n"
S1P = "# MHz S RI R 50\n90 0.25 -0.125\n100 0.2 -0.1\n110 0.125 -0.0625\n"


def bits(values):
    """The exact bits of floats and complex numbers, as text."""
    out = []
    for v in np.atleast_1d(np.asarray(values, dtype=complex)):
        out.append(struct.pack("<dd", v.real, v.imag).hex())
    return " ".join(out)


def everything(work):
    """Every result the checks compare, as a list of texts and bytes."""
    out = []
    d = vantiro.Design(z0=50, f0=100, load=25 - 30j,
                       elements=[L(0.0875, "S"), C(31.8, "P"), T(0.3, "3", 75, 0.66, 0.5)])
    f = [60.5, 95, 100, 105.25, 170]
    out += [repr(d), bits([e.value for e in d.elements]), bits(d.gamma(f)), d.net_file_bytes()]
    d.write(work / "1.vtr")
    back = vantiro.read_net(work / "1.vtr")
    out += [(work / "1.vtr").read_bytes(), repr(back), bits(back.gamma(f))]
    (work / "2.inp").write_text(LOAD_INP)
    (work / "3.s1p").write_text(S1P)
    for name in ["2.inp", "3.s1p"]:
        table = vantiro.read_load(work / name)
        with_table = vantiro.Design(z0=50, f0=100, load=table, elements=[L(0.0875, "S"), C(31.8, "P")])
        out += [repr(table), bits(with_table.gamma(f)), with_table.net_file_bytes()]
    out.append(repr(vantiro.load_from_touchstone(S1P)))
    y = d.yield_((90.5, 110.5), (2, 2, 5, 5, 1, 1), copies=50, threads=1)
    out += [repr((y.copies, y.passing, y.yield_percent)),
            bits(np.concatenate([y.best_rl_db, y.median_rl_db, y.worst_rl_db, y.best_swr, y.worst_swr]))]
    listed = vantiro.match(50, 100.5, 25.5 - 30.25j, e_series="E12")
    out.append(repr(listed))
    out += [r.design.net_file_bytes() for r in listed]
    best = vantiro.optimise(50, (90.5, 110.5), "series:R=25.5,C=53.5p", max_elements=2, threads=1)
    out.append(repr(best))
    out += [r.design.net_file_bytes() for r in best]
    with pytest.raises(ValueError) as refused:
        d.gamma([100, -2.5])
    out.append(str(refused.value))
    return out


@pytest.mark.parametrize("name", LOCALES)
def test_results_are_those_of_the_c_locale(name, work):
    before = locale.setlocale(locale.LC_ALL)
    expected = everything(work)
    try:
        try:
            locale.setlocale(locale.LC_ALL, name)
        except locale.Error:
            pytest.skip(f"the locale {name} is not installed (Debian: locales-all)")
        # The locale is in force: the C library writes a decimal comma.
        assert locale.format_string("%g", 0.5) == "0,5"
        assert everything(work) == expected
    finally:
        locale.setlocale(locale.LC_ALL, before)
