#!/usr/bin/python3
"""Matching a measured antenna, notebook style (each "# %%" a cell).

    match_antenna.py [FILE.s1p] [--band F1,F2] [--plot match.png]

Loads a Touchstone 1-port (default: the measured ring-slot antenna that
scikit-rf ships, 75..110 GHz), finds the closed-form networks and the
broadband optimiser's ladders that match it over a band, checks the best
one's tolerance yield and plots the antenna alone and matched with
scikit-rf. Frequencies are in MHz, as everywhere in vantiro.
"""
# %% The measurement
import argparse
import os
import pathlib

import numpy as np
import skrf

import vantiro

ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
ap.add_argument("s1p", nargs="?",
                default=pathlib.Path(os.path.dirname(skrf.__file__)) / "data" / "ring slot measured.s1p")
ap.add_argument("--band", default="90000,95000", help="F1,F2 in MHz (90000,95000)")
ap.add_argument("--plot", default="match.png", help="the picture (match.png)")
# Run as a program it reads its command line; in a notebook (or imported)
# the defaults hold, and the cells below can be changed and run again.
args = ap.parse_args() if __name__ == "__main__" else ap.parse_args([])

antenna = skrf.Network(str(args.s1p))
load = vantiro.load_from_skrf(antenna)     # read as vtr-eval --load reads a .s1p
f1, f2 = (float(v) for v in args.band.split(","))
f0 = (f1 + f2) / 2
print(antenna)

# %% The closed-form matches, ranked by the worst SWR over the band
matches = vantiro.match(z0=50, f0=f0, load=load, band=(f1, f2), e_series="E24")
for m in matches[:5]:
    print(f"{m.family:13s} worst SWR {m.worst_swr:6.3f}   {m.design.elements}")

# %% The broadband optimiser: ladders of up to three parts with Q = 50 inductors,
# values from E24, against the closed-form best
ladders = vantiro.optimise(z0=50, band=(f1, f2), load=load, max_elements=3, q_l=50, e_series="E24")
for n in ladders[:3]:
    print(f"{n.topology:10s} worst SWR {n.listed_worst_swr:6.3f}   {n.design.elements}")
best = ladders[0] if ladders[0].listed_worst_swr < matches[0].worst_swr else matches[0]
print("best:", best.design.elements)

# %% How many built copies stay within SWR 2 with 2 % parts
band = np.linspace(f1, f2, 201)
y = best.design.yield_(band, {"L": 2, "C": 2}, copies=2000, swr_limit=2)
print(f"yield {y.yield_percent:.1f} % of {y.copies} copies")

# %% The antenna alone and matched, as scikit-rf networks
measured = np.asarray(antenna.f) / 1e6
f = np.linspace(max(measured[0], f1 - (f2 - f1)), min(measured[-1], f2 + (f2 - f1)), 601)
alone = vantiro.Design(z0=50, f0=f0, load=load).to_skrf(f, name="antenna")
matched = best.design.to_skrf(f, name="matched")

# %% Plot
import matplotlib  # noqa: E402
if not os.environ.get("DISPLAY"):
    matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

fig, ax = plt.subplots()
alone.plot_s_db(ax=ax)
matched.plot_s_db(ax=ax)
ax.axvspan(f1 * 1e6, f2 * 1e6, alpha=0.15)
ax.set_title(f"{pathlib.Path(args.s1p).name}: matched over {f1:g}..{f2:g} MHz")
fig.savefig(args.plot, dpi=100)
print(f"plot: {args.plot}")
