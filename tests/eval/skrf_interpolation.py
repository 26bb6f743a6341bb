#!/usr/bin/env python3
"""The largest difference between vtr-eval's input reflection (a CSV of an
empty design whose start impedance is a Touchstone load, Z0 = the file's
reference) and scikit-rf's own reading of the file, interpolated linearly in
S at the same frequencies.

usage: skrf_interpolation.py TOUCHSTONE PORT VTR_EVAL_CSV
prints: max |dGamma| <value> over <n> frequencies
"""
import csv
import sys

import numpy as np
import skrf


def main():
    path, port, table = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    net = skrf.Network(path)
    with open(table) as f:
        rows = list(csv.DictReader(f))
    f_hz = np.array([float(r["f_mhz"]) * 1e6 for r in rows])
    ours = np.array([complex(float(r["re_gamma"]), float(r["im_gamma"])) for r in rows])
    # scikit-rf interpolates only inside its data; the ends may lie a
    # rounding outside after MHz -> Hz.
    f_hz = np.clip(f_hz, net.f[0], net.f[-1])
    theirs = net.interpolate(skrf.Frequency.from_f(f_hz, unit="hz")).s[:, port - 1, port - 1]
    print("max |dGamma| %.3g over %d frequencies" % (np.max(np.abs(ours - theirs)), len(rows)))


if __name__ == "__main__":
    main()
