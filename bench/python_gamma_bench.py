#!/usr/bin/python3
"""Design.gamma from Python over the peer chain of the vtr-eval benchmark
(bench/vtr_eval_bench.cpp, BM_VtrEvalPeerChain: tests/eval/peer_chain.h) at
100 000 frequencies from 1 to 30 MHz, on one thread and on all cores, and
the fast evaluation (exact=False) on one thread: the median of --repeat
calls, in microseconds per point, as the benchmark report reads them
("  Design.gamma, N threads  X us/point").

    PYTHONPATH=BUILD/python /usr/bin/python3 bench/python_gamma_bench.py [--repeat N]
"""
import argparse
import os
import statistics
import time

import numpy as np

import vantiro
from vantiro import C, L, M, StartImpedance, T, Z

POINTS = 100_000


def peer_design():
    """Z0 = 50 ohm, f0 = 10 MHz, R = 12.5 ohm in series with L = 0.3 uH, then
    the eight elements of tests/eval/peer_chain.h."""
    return vantiro.Design(
        z0=50, f0=10, load=StartImpedance("I", 12.5, "L", 0.3),
        elements=[C(220, "S"), L(1.5, "P"), Z(3, -8, "S"), T(2.7, "0", 50, 0.66, 0.02), M(0.8),
                  C(330, "P"), L(0.22, "S"), T(1.1, "3", 93, 0.84, 0)])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--repeat", type=int, default=21)
    a = ap.parse_args()
    d = peer_design()
    # As frequenciesByPoints(1, 30, POINTS) forms them.
    f = 1 + (30.0 - 1) * np.arange(POINTS, dtype=float) / (POINTS - 1)
    f[-1] = 30.0
    cores = os.cpu_count() or 1
    for threads, label in ((1, "1 thread"), (0, "%d threads" % cores)):
        d.gamma(f, threads=threads)  # warm up
        times = []
        for _ in range(a.repeat):
            t0 = time.perf_counter()
            d.gamma(f, threads=threads)
            times.append(time.perf_counter() - t0)
        print("  Design.gamma, %s  %.6f us/point" % (label, statistics.median(times) / POINTS * 1e6))
    # The fast evaluation (vtr-eval --fast) on one thread.
    d.gamma(f, threads=1, exact=False)
    times = []
    for _ in range(a.repeat):
        t0 = time.perf_counter()
        d.gamma(f, threads=1, exact=False)
        times.append(time.perf_counter() - t0)
    print("  Design.gamma(exact=False), 1 thread  %.6f us/point" % (statistics.median(times) / POINTS * 1e6))


if __name__ == "__main__":
    main()
