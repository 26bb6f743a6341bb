"""Ctrl-C into the module's long computations, which run without the GIL:
each ends within a second of SIGINT with KeyboardInterrupt, on one worker
thread (the calling thread computes) and on several (it waits)."""
import os
import signal
import subprocess
import sys
import time

import pytest

# The child: a computation of minutes, started after a line that says so.
CHILD = r"""
import signal, sys
import numpy as np
import vantiro
from vantiro import C, L
signal.signal(signal.SIGINT, signal.default_int_handler)
design = vantiro.Design(z0=50, f0=100, load=25 - 30j, elements=[L(0.0875, "S"), C(31.8, "P")])
# A measured load of half a million points, every one of them in the band.
measured = vantiro.load_from_touchstone(
    "# kHz S RI R 50\n" + "".join("%d .%d .%d\n" % (300000 + i, i // 7 % 7, i // 3 % 7) for i in range(500_000)),
    "sweep.s1p")
runs = {
    "gamma": lambda: design.gamma(np.linspace(10, 1000, 3_000_000), threads=1, arc_points=100),
    "yield_": lambda: design.yield_(np.linspace(10, 1000, 1000), [5] * 6, copies=9999, threads=2,
                                    arc_points=100),
    "optimise": lambda: vantiro.optimise(50, (310, 790), measured, max_elements=3),
}
print("started", flush=True)
try:
    runs[sys.argv[1]]()
    print("finished", flush=True)
except KeyboardInterrupt:
    print("KeyboardInterrupt", flush=True)
"""

# From SIGINT to the end of the process, with the margin of a loaded machine.
STOP_SECONDS = 1.0


@pytest.mark.parametrize("call", ["gamma", "yield_", "optimise"])
def test_ctrl_c_raises_keyboard_interrupt_within_a_second(call):
    proc = subprocess.Popen([sys.executable, "-c", CHILD, call], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env=os.environ.copy(),
                            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    try:
        assert proc.stdout.readline() == "started\n", proc.stderr.read()
        time.sleep(0.5)  # well inside the computation
        assert proc.poll() is None, "ended before the interrupt: %r" % proc.communicate()
        sent = time.monotonic()
        proc.send_signal(signal.SIGINT)
        out, err = proc.communicate(timeout=120)
        took = time.monotonic() - sent
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    assert out == "KeyboardInterrupt\n", (out, err)
    assert took < STOP_SECONDS, "took %.2f s to stop" % took
