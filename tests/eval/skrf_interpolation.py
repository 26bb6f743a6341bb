#!/usr/bin/env python3
"""The largest difference between vtr-eval's input reflection (a CSV of an
empty design whose start impedance is a Touchstone load, Z0 = 50 ohm) and
scikit-rf's own reading of the file, interpolated linearly in S at the same
frequencies.

A file whose port impedance is not 50 ohm at every frequency (a field
solver's data, not renormalized, with a complex port impedance per
frequency) is compared as scikit-rf refers the port's own S-parameter to
50 ohm: the 1-port of S11 (or S22) at that port's impedance, the other port
terminated in its own, renormalised to 50 ohm with scikit-rf's default
definition (power waves), then interpolated.

usage: skrf_interpolation.py TOUCHSTONE PORT VTR_EVAL_CSV
prints: max |dGamma| <value> over <n> frequencies
"""
import csv
import sys

import numpy as np

# scikit-rf 0.15 still names numpy's removed alias np.complex when it
# renormalises; the builtin is what it meant.
if not hasattr(np, "complex"):
    np.complex = complex

import skrf  # noqa: E402


def main():
    path, port, table = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    read = skrf.Network(path)
    # Its S-parameters only: scikit-rf would interpolate a noise block too,
    # and refuses to where the noise frequencies end.
    net = skrf.Network(frequency=read.frequency, s=read.s, z0=read.z0)
    p = port - 1
    z0 = np.asarray(net.z0)[:, p]
    if np.any(z0 != 50):
        one = skrf.Network(frequency=net.frequency, s=net.s[:, p, p].reshape(-1, 1, 1), z0=z0)
        one.renormalize(50)
        net, p = one, 0
    with open(table) as f:
        rows = list(csv.DictReader(f))
    f_hz = np.array([float(r["f_mhz"]) * 1e6 for r in rows])
    ours = np.array([complex(float(r["re_gamma"]), float(r["im_gamma"])) for r in rows])
    # scikit-rf interpolates only inside its data; the ends may lie a
    # rounding outside after MHz -> Hz.
    f_hz = np.clip(f_hz, net.f[0], net.f[-1])
    theirs = net.interpolate(skrf.Frequency.from_f(f_hz, unit="hz")).s[:, p, p]
    print("max |dGamma| %.3g over %d frequencies" % (np.max(np.abs(ours - theirs)), len(rows)))


if __name__ == "__main__":
    main()
