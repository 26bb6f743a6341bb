"""scikit-rf objects in and out: a Frequency wherever frequencies or a band
are asked (in its own Hz), a Network wherever a load is asked; each gives
what its plain counterpart (MHz lists, load_from_skrf) gives, bit for bit."""
import numpy as np
import pytest

import vantiro
from vantiro import C, L
from conftest import SKRF_DATA

skrf = pytest.importorskip("skrf")


def _antenna():
    return skrf.Network(str(SKRF_DATA / "ring slot measured.s1p"))


def test_frequency_in_hz_where_frequencies_are_asked():
    d = vantiro.Design(z0=50, f0=100, load=25 - 30j, elements=[L(0.0875352), C(31.831, "P")])
    freq = skrf.Frequency(90, 110, 9, unit="mhz")
    mhz = np.linspace(90, 110, 9)
    assert np.array_equal(d.gamma(freq), d.gamma(mhz))
    net = d.to_skrf(freq)
    assert np.array_equal(net.s[:, 0, 0], d.gamma(mhz))
    assert np.array_equal(net.f, freq.f)
    assert d.yield_(freq, (1, 1, 1, 1, 1, 1), copies=30).passing == d.yield_(mhz, (1, 1, 1, 1, 1, 1),
                                                                              copies=30).passing
    assert d.plot(freq, format="png") == d.plot(mhz, format="png")


def test_network_where_a_load_is_asked():
    ant = _antenna()
    table = vantiro.load_from_skrf(ant)
    f0 = 92500.0
    a = vantiro.Design(z0=50, f0=f0, load=ant, elements=[C(0.05, "P")])
    b = vantiro.Design(z0=50, f0=f0, load=table, elements=[C(0.05, "P")])
    band = skrf.Frequency(90, 95, 11, unit="ghz")
    assert np.array_equal(a.gamma(band), b.gamma(band))
    # A design's network back as the load of another: scikit-rf in and out.
    assert np.array_equal(vantiro.Design(load=a.to_skrf(band), f0=f0).gamma(band), a.gamma(band))

    by_network = vantiro.match(50, f0, ant)
    by_table = vantiro.match(50, f0, table)
    assert [r.design.elements for r in by_network] == [r.design.elements for r in by_table]

    tuple_band = (90000.0, 95000.0)
    one = vantiro.optimise(50, band, ant, max_elements=2)
    two = vantiro.optimise(50, tuple_band, table, max_elements=2)
    assert [(r.topology, r.values) for r in one] == [(r.topology, r.values) for r in two]


def test_what_is_no_load_is_refused():
    with pytest.raises(ValueError, match="scikit-rf Network"):
        vantiro.Design(load=object())
    with pytest.raises(ValueError, match="no frequencies"):
        vantiro.optimise(50, skrf.Frequency(1, 1, 0, unit="mhz"), 25 - 30j)
