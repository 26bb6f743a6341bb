#!/usr/bin/python3
"""The 8-element chain of tests/eval/peer_chain.h computed by the tools an RF
engineer would otherwise reach for: numpy (the impedance stepped through the chain) and
scikit-rf (its media elements connected as networks), timed on this machine.

    /usr/bin/python3 tools/peer_chain.py [--points N] [--repeat R] [--csv FILE] [--numpy-only]

Needs Debian's python3-numpy and python3-scikit-rf (scripts/install-deps.sh
peer). Prints how closely the two agree, the microseconds per frequency
point of each, and with --csv the input reflection coefficient from numpy
at every point (f in MHz, Re, Im), over 1..30 MHz. vtr-eval's test compares
its own figures with that file; the benchmark report prints the timings.
--numpy-only times numpy alone (scikit-rf takes minutes at 10^6 points).

Conventions of the workbench: Z0 = 50 ohm, light speed 299.792 m*MHz, a
line's attenuation applies over its electrical length (length / velocity
factor), a transformer of ratio N multiplies the impedance by N^2. The peers
use the true pi and 20*log10(e) dB per neper, so they differ from the
workbench in the seventh digit.
"""
import argparse
import contextlib
import io
import math
import sys
import time

import numpy as np

# scikit-rf 0.15 still names numpy's removed aliases.
for _alias, _type in (("complex", complex), ("float", float), ("int", int)):
    if not hasattr(np, _alias):
        setattr(np, _alias, _type)
with contextlib.redirect_stdout(io.StringIO()):
    import skrf
from skrf.media import DefinedGammaZ0

Z0 = 50.0
LIGHT_M_PER_S = 299.792e6
NEPER_DB = 20 * math.log10(math.e)
BAND_MHZ = (1.0, 30.0)

# From the load (element 1) to the input (element 8). Lines: length m,
# line impedance, velocity factor, dB/m.
LOAD = {"r": 12.5, "l_h": 0.3e-6}
CHAIN = [
    ("C", "series", 220e-12),
    ("L", "shunt", 1.5e-6),
    ("Z", "series", 3 - 8j),
    ("line", 2.7, 50.0, 0.66, 0.02),
    ("transformer", 0.8),
    ("C", "shunt", 330e-12),
    ("L", "series", 0.22e-6),
    ("open stub", 1.1, 93.0, 0.84, 0.0),
]


def propagation(omega, vf, db_per_m):
    """gamma per metre of physical length: loss and phase over length / vf."""
    return (db_per_m / NEPER_DB + 1j * omega / LIGHT_M_PER_S) / vf


# --- numpy: the impedance seen after each element, all frequencies at once --

def step(z, element, omega):
    """The impedance looking into `element` with `z` behind it."""
    kind = element[0]
    if kind in ("C", "L", "Z"):
        _, place, value = element
        if kind == "C":
            ze = 1 / (1j * omega * value)
        elif kind == "L":
            ze = 1j * omega * value
        else:
            ze = value
        return z + ze if place == "series" else z * ze / (z + ze)
    if kind == "line":
        _, length, zl, vf, att = element
        t = np.tanh(propagation(omega, vf, att) * length)
        return zl * (z + zl * t) / (zl + z * t)
    if kind == "open stub":
        _, length, zl, vf, att = element
        y = np.tanh(propagation(omega, vf, att) * length) / zl  # open end: Zin = Zl coth(gl)
        return z / (1 + z * y)
    ratio = element[1]  # transformer
    return ratio * ratio * z


def numpy_gamma(f_mhz):
    omega = 2 * np.pi * np.asarray(f_mhz) * 1e6
    z = LOAD["r"] + 1j * omega * LOAD["l_h"]
    for element in CHAIN:
        z = step(z, element, omega)
    return (z - Z0) / (z + Z0)


# --- scikit-rf: its own media elements, connected ---------------------------

def skrf_networks(n):
    freq = skrf.Frequency(BAND_MHZ[0], BAND_MHZ[1], n, "mhz")
    omega = 2 * np.pi * freq.f
    air = DefinedGammaZ0(frequency=freq, z0=Z0, Z0=Z0)

    def line_medium(zl, vf, att):
        return DefinedGammaZ0(frequency=freq, z0=zl, Z0=zl, gamma=propagation(omega, vf, att))

    def transformer(ratio):
        # Ideal transformer between two Z0 ports, input impedance ratio^2 times the load's.
        k = ratio * ratio
        s = np.zeros((n, 2, 2), dtype=complex)
        s[:, 0, 0] = (k - 1) / (k + 1)
        s[:, 1, 1] = (1 - k) / (k + 1)
        s[:, 0, 1] = s[:, 1, 0] = 2 * ratio / (k + 1)
        return skrf.Network(frequency=freq, s=s, z0=Z0)

    parts = []
    for element in CHAIN:
        kind = element[0]
        if kind == "C":
            parts.append(air.capacitor(element[2]) if element[1] == "series" else air.shunt_capacitor(element[2]))
        elif kind == "L":
            parts.append(air.inductor(element[2]) if element[1] == "series" else air.shunt_inductor(element[2]))
        elif kind == "Z":
            parts.append(air.resistor(element[2]))
        elif kind == "line":
            _, length, zl, vf, att = element
            parts.append(line_medium(zl, vf, att).line(length, "m"))
        elif kind == "open stub":
            _, length, zl, vf, att = element
            medium = line_medium(zl, vf, att)
            parts.append(air.shunt(medium.line(length, "m") ** medium.open()))
        elif kind == "transformer":
            parts.append(transformer(element[1]))
    load = air.inductor(LOAD["l_h"]) ** air.resistor(LOAD["r"]) ** air.short()
    return parts, load


def skrf_gamma(parts, load):
    net = load
    for part in parts:  # each two-port's port 2 faces the load side
        net = part ** net
    return net.s[:, 0, 0]


def best_of(fn, repeat):
    best = float("inf")
    for _ in range(max(repeat, 1)):
        t0 = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t0)
    return best


def main():
    ap = argparse.ArgumentParser(description="numpy and scikit-rf on the 8-element peer chain")
    ap.add_argument("--points", type=int, default=100000)
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--csv")
    ap.add_argument("--numpy-only", action="store_true")
    a = ap.parse_args()
    n = a.points
    if n < 2:
        ap.error("--points wants at least 2")
    f = np.linspace(BAND_MHZ[0], BAND_MHZ[1], n)
    g = numpy_gamma(f)
    if a.numpy_only:
        print("%d points from %g to %g MHz" % (n, BAND_MHZ[0], BAND_MHZ[1]))
        print("  %-38s %10.4f us/point" % ("numpy, vectorised", best_of(lambda: numpy_gamma(f), a.repeat) / n * 1e6))
        return 0

    check_n = min(n, 2000)
    agree = np.max(np.abs(skrf_gamma(*skrf_networks(check_n)) - numpy_gamma(np.linspace(*BAND_MHZ, check_n))))
    built = skrf_networks(n)
    rows = [
        ("scikit-rf, build and solve", best_of(lambda: skrf_gamma(*skrf_networks(n)), min(a.repeat, 3))),
        ("scikit-rf, cascade of built elements", best_of(lambda: skrf_gamma(*built), a.repeat)),
        ("numpy, vectorised", best_of(lambda: numpy_gamma(f), a.repeat)),
    ]
    print("%d points from %g to %g MHz; numpy and scikit-rf agree to %.1e" % (n, BAND_MHZ[0], BAND_MHZ[1], agree))
    for name, seconds in rows:
        print("  %-38s %10.4f us/point" % (name, seconds / n * 1e6))
    if a.csv:
        with open(a.csv, "w") as out:
            out.write("f_mhz,re,im\n")
            for fm, gm in zip(f.tolist(), g.tolist()):
                out.write("%.10g,%.17g,%.17g\n" % (fm, gm.real, gm.imag))
    return 0


if __name__ == "__main__":
    sys.exit(main())
