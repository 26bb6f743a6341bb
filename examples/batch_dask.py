#!/usr/bin/python3
"""A production line's batch: every measured unit's best match, and its yield.

Maps vantiro over a folder of Touchstone 1-port files (one antenna each) on
a Dask cluster and writes one CSV row per file, in the order of the names:

    batch_dask.py FOLDER --band F1,F2 --out results.csv
                  [--workers N | --scheduler tcp://HOST:8786]
                  [--z0 50] [--f0 F0] [--optimise N]
                  [--design NET.vtr --tol L,C [--copies K] [--swr-limit S]]

For each file: the load at f0 (default: the band's centre), its worst SWR
over the band alone, and the closed-form network of vantiro.match that has
the smallest worst SWR over the band (its family, elements and worst SWR);
with --optimise N also the best ladder of up to N parts of vantiro.optimise
(vtr-match --optimise) and its worst SWR.
With --design, a fixed matching network (a net file, as ctrl-S or vtr-match
write it) is evaluated with each unit as its load: its worst SWR over the
band and the tolerance yield of built copies (L and C within --tol percent,
SWR <= --swr-limit over the whole band), as vtr-eval --monte-carlo draws them.

The cluster: --workers N starts a LocalCluster of N worker processes on this
machine; --scheduler connects to a running Dask cluster by its address (the
workers need vantiro installed, the Debian package or make install). The
files are read here and sent as text, so the workers need no shared folder.
A file that cannot be used gets a row with its error; the others go on.
"""
import argparse
import csv
import pathlib
import sys

import numpy as np

FIELDS = ["file", "f0_mhz", "load_r_ohm", "load_x_ohm", "load_worst_swr", "family", "network",
          "worst_swr", "ladder", "ladder_worst_swr", "design_worst_swr", "yield_percent", "error"]


def swr(gamma):
    """SWR = (1 + |G|)/(1 - |G|), infinite from |G| = 1 on."""
    m = np.abs(gamma)
    return np.where(m < 1, (1 + m) / np.maximum(1 - m, 1e-300), np.inf)


def unit_row(name, text, job):
    """The CSV row of one file (runs on a worker)."""
    import vantiro
    row = dict.fromkeys(FIELDS, "")
    row["file"] = name
    try:
        load = vantiro.load_from_touchstone(text, name)
        f1, f2 = job["band"]
        f0 = job["f0"] if job["f0"] is not None else (f1 + f2) / 2
        band = np.linspace(f1, f2, 401)
        alone = vantiro.Design(z0=job["z0"], f0=f0, load=load)
        row["f0_mhz"] = f0
        z = job["z0"] * (1 + alone.start_gamma) / (1 - alone.start_gamma)
        row["load_r_ohm"], row["load_x_ohm"] = z.real, z.imag
        row["load_worst_swr"] = float(swr(alone.gamma(band, threads=1)).max())
        best = vantiro.match(job["z0"], f0, load, band=(f1, f2))
        if best:
            row["family"] = best[0].family
            row["network"] = " ".join(repr(e) for e in best[0].design.elements)
            row["worst_swr"] = best[0].worst_swr
        else:
            row["family"] = "matched already" if best.matched else "none found"
        if job["optimise"]:
            ladders = vantiro.optimise(job["z0"], (f1, f2), load, max_elements=job["optimise"], f0=f0,
                                       swr_limit=job["swr_limit"], threads=1)
            if ladders:
                row["ladder"] = " ".join(repr(e) for e in ladders[0].design.elements)
                row["ladder_worst_swr"] = ladders[0].listed_worst_swr
        if job["design"] is not None:
            d = job["design"].copy()
            d.load = load
            row["design_worst_swr"] = float(swr(d.gamma(band, threads=1)).max())
            tol_l, tol_c = job["tol"]
            y = d.yield_(band, {"L": tol_l, "C": tol_c}, copies=job["copies"], swr_limit=job["swr_limit"],
                         threads=1)
            row["yield_percent"] = y.yield_percent
    except (ValueError, OSError) as e:
        row["error"] = str(e)
    return row


def pair(text):
    a, b = (float(v) for v in text.split(","))
    return a, b


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("folder", type=pathlib.Path)
    ap.add_argument("--band", type=pair, required=True, help="F1,F2 in MHz")
    ap.add_argument("--out", type=pathlib.Path, required=True, help="the CSV file")
    where = ap.add_mutually_exclusive_group()
    where.add_argument("--workers", type=int, default=2, help="LocalCluster of N processes (2)")
    where.add_argument("--scheduler", help="address of a running Dask scheduler")
    ap.add_argument("--z0", type=float, default=50.0)
    ap.add_argument("--f0", type=float)
    ap.add_argument("--optimise", type=int, default=0, metavar="N", help="also the best ladder of up to N parts")
    ap.add_argument("--design", type=pathlib.Path, help="a matching network's net file")
    ap.add_argument("--tol", type=pair, default=(5.0, 5.0), help="L,C tolerances in percent (5,5)")
    ap.add_argument("--copies", type=int, default=1000)
    ap.add_argument("--swr-limit", type=float, default=2.0)
    a = ap.parse_args(argv)

    import vantiro
    from dask.distributed import Client, LocalCluster

    files = sorted(p for p in a.folder.iterdir() if p.suffix.lower() == ".s1p" and p.is_file())
    if not files:
        sys.exit(f"batch_dask.py: no .s1p files in {a.folder}")
    job = {"z0": a.z0, "f0": a.f0, "band": a.band, "design": None, "tol": a.tol, "copies": a.copies,
           "swr_limit": a.swr_limit, "optimise": a.optimise}
    if a.design is not None:
        job["design"] = vantiro.read_net(a.design)  # travels to the workers as its net file
    if a.scheduler:
        client, cluster = Client(a.scheduler), None
    else:
        cluster = LocalCluster(n_workers=a.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        futures = client.map(unit_row, [p.name for p in files],
                             [p.read_text(errors="replace") for p in files], job=job, pure=False)
        rows = client.gather(futures)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    with open(a.out, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS)
        w.writeheader()
        w.writerows(rows)
    bad = sum(1 for r in rows if r["error"])
    print(f"{len(rows)} files, {bad} with errors: {a.out}")


if __name__ == "__main__":
    main()
