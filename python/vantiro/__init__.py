"""VANTIRO's matching-network engine for Python, speaking numpy and scikit-rf.

A :class:`Design` is what a net file of the workbench holds: the reference
impedance Z0, the operating frequency f0, the start impedance (the load to be
matched) and a chain of up to eight elements, element 1 next to the load.
Its evaluation is the workbench's own, run by the same compiled code as
``vtr-eval``, so the reflection coefficients are bit for bit the same.

Conventions (those of the workbench): frequencies in MHz, impedances in ohm,
admittances in siemens, inductances in uH, capacitances in pF, lengths in m,
attenuation in dB/m; pi is the stored constant 3.1415927 in every formula.

    >>> import vantiro
    >>> d = vantiro.Design(z0=50, f0=100, load=25 - 30j,
    ...                    elements=[vantiro.L(0.0875, "S"), vantiro.C(31.8, "P")])
    >>> g = d.gamma([90, 100, 110])          # numpy complex array
    >>> d.write("1.vtr")                     # ctrl-R opens it

Errors raise ``ValueError`` (a value out of range, a file that is not what
it should be) or ``OSError`` (a file that cannot be opened or written), with
the messages of the command-line tools.

Contents: :class:`Design`, :func:`read_net`, the element factories
:func:`Z`, :func:`L`, :func:`C`, :func:`T`, :func:`M` and :class:`Element`,
:class:`StartImpedance`, :func:`read_load`, :func:`load_from_touchstone`, :func:`load_from_skrf`,
:class:`LoadTable`, :class:`YieldResult`, :func:`match` (``vtr-match``'s
closed-form networks) with :class:`MatchResult`, :func:`optimise`
(``vtr-match --optimise``, broadband ladders) with :class:`OptimiseResult`.
"""

import math as _math
import numbers as _numbers
import os as _os

import numpy as _np

try:
    from . import _vantiro
except ImportError as e:
    # A checkout without the compiled core (python/vantiro holds only the
    # Python files until it is built).
    if not any(f.startswith("_vantiro") for f in _os.listdir(__path__[0])):
        raise ImportError("vantiro's compiled core (vantiro/_vantiro*.so) is not built: run `make python` "
                          "to build it into python/vantiro, or install the package with "
                          "`/usr/bin/python3 -m pip install --no-build-isolation .`") from e
    raise
from ._vantiro import LoadTable, StartImpedance, YieldResult

__version__ = _vantiro.__version__

__all__ = [
    "C", "Design", "Element", "L", "LoadTable", "M", "StartImpedance", "T", "YieldResult", "Z",
    "MatchList", "MatchResult", "OptimiseList", "OptimiseResult", "load_from_skrf", "load_from_touchstone", "match",
    "optimise", "read_load", "read_net",
]

# [SECTION] Elements


class Element:
    """One element of the chain, a plain value.

    Parameters
    ----------
    kind : str
        ``"Z"`` (R + jX), ``"L"`` (inductor), ``"C"`` (capacitor), ``"T"``
        (transmission line or stub), ``"M"`` (ideal transformer), ``"l"``
        (lossy inductor) or ``"c"`` (lossy capacitor).
    value : float
        R in ohm, L in uH, C in pF, the line's length in m, or the turns ratio N.
    connection : str
        ``"S"`` series or ``"P"`` parallel for Z, L, C, l and c; ``"0"`` .. ``"4"``
        for a line (0 in line; 1, 2 open and short stub in series; 3, 4 open
        and short stub in parallel); ``" "`` for a transformer.
    aux : tuple of 3 floats
        The element's further values as the net file holds them:
        Z: (X ohm, 0, 0); T: (line impedance ohm, velocity factor, dB/m);
        l and c: (ESR ohm, 0, 0).

    Notes
    -----
    Series elements add to the normalised impedance, parallel ones to the
    normalised admittance (f0 in MHz, Z0 in ohm, pi = 3.1415927):

    - series L: dz = j 2 pi f0 L / Z0;   series C: dz = -j / (2 pi f0 C 1E-6 Z0)
    - shunt C:  dy = j 2 pi f0 C 1E-6 Z0; shunt L: dy = -j Z0 / (2 pi f0 L)
    - lossy L, C (ESR R, X = 2 pi f0 L or -1 / (2 pi f0 C 1E-6)):
      series dz = (R + jX) / Z0; shunt dy = Z0 / (R + jX)
    - line:     Zin = Zl (Zt + Zl tanh(gl)) / (Zl + Zt tanh(gl)),
      g = (A/8.68589 + j 2 pi f0 / c) / v per metre, c = 299.792 m MHz
      (the attenuation is applied over the electrical length l/v, as the phase)
    - transformer: z' = N^2 z
    """

    __slots__ = ("kind", "value", "connection", "aux")

    def __init__(self, kind, value, connection, aux=(0.0, 0.0, 0.0)):
        self.kind = str(kind)
        self.value = float(value)
        self.connection = str(connection)
        self.aux = tuple(float(a) for a in aux)
        if len(self.aux) != 3:
            raise ValueError("an element has three further values (aux)")

    @property
    def x(self):
        """Z: the reactance X in ohm."""
        return self.aux[0]

    @property
    def esr(self):
        """L and C: the equivalent series resistance in ohm (0: lossless)."""
        return self.aux[0] if self.kind in ("l", "c") else 0.0

    @property
    def line_ohm(self):
        """T: the line impedance Zl in ohm."""
        return self.aux[0]

    @property
    def velocity_factor(self):
        """T: the velocity factor v."""
        return self.aux[1]

    @property
    def loss_db_per_m(self):
        """T: the attenuation A in dB/m."""
        return self.aux[2]

    def _row(self):
        return (self.kind, self.value, self.connection) + self.aux

    def __eq__(self, other):
        return isinstance(other, Element) and self._row() == other._row()

    def __repr__(self):
        if self.kind == "L":
            return f"L({self.value!r}, {self.connection!r})"
        if self.kind == "C":
            return f"C({self.value!r}, {self.connection!r})"
        if self.kind in ("l", "c"):
            return f"{self.kind.upper()}({self.value!r}, {self.connection!r}, esr={self.esr!r})"
        if self.kind == "Z":
            return f"Z({self.value!r}, {self.x!r}, {self.connection!r})"
        if self.kind == "T":
            return (f"T({self.value!r}, {self.connection!r}, line_ohm={self.line_ohm!r}, "
                    f"velocity_factor={self.velocity_factor!r}, loss_db_per_m={self.loss_db_per_m!r})")
        if self.kind == "M":
            return f"M({self.value!r})"
        return f"Element({self.kind!r}, {self.value!r}, {self.connection!r}, {self.aux!r})"


def Z(r_ohm, x_ohm=0.0, connection="S"):
    """An impedance R + jX (ohm) in series (``"S"``) or in parallel (``"P"``).

    In parallel it adds G = R/(R^2 + X^2), B = -X/(R^2 + X^2) to the admittance.
    """
    return Element("Z", r_ohm, connection, (x_ohm, 0.0, 0.0))


def _lossy(kind, value, connection, esr):
    # esr 0 is the lossless kind (as every script before it); above 0 the
    # lossy one of that ESR.
    r = float(esr)
    if not _math.isfinite(r) or r < 0:
        raise ValueError(f"the ESR must be a finite number of 0 ohm or above, not {esr!r}")
    if r == 0:
        return Element(kind, value, connection)
    return Element(kind.lower(), value, connection, (r, 0.0, 0.0))


def L(uh, connection="S", esr=0.0):
    """An inductor of `uh` microhenry, series ``"S"`` or parallel ``"P"``.

    Series: dz = j 2 pi f L / Z0; parallel: dy = -j Z0 / (2 pi f L). With
    `esr` > 0 (ohm, constant over frequency) the lossy inductor (kind "l"):
    series dz = (ESR + j 2 pi f L) / Z0; parallel dy = Z0 / (ESR + j 2 pi f L).
    """
    return _lossy("L", uh, connection, esr)


def C(pf, connection="S", esr=0.0):
    """A capacitor of `pf` picofarad, series ``"S"`` or parallel ``"P"``.

    Series: dz = -j / (2 pi f C 1E-6 Z0); parallel: dy = j 2 pi f C 1E-6 Z0.
    With `esr` > 0 (ohm, constant over frequency) the lossy capacitor (kind
    "c"), X = -1 / (2 pi f C 1E-6): series dz = (ESR + jX) / Z0; parallel
    dy = Z0 / (ESR + jX).
    """
    return _lossy("C", pf, connection, esr)


def T(length_m, connection="0", line_ohm=50.0, velocity_factor=1.0, loss_db_per_m=0.0):
    """A transmission-line section of `length_m` metres.

    Parameters
    ----------
    length_m : float
        Physical length in m.
    connection : str
        ``"0"`` in line, ``"1"`` open / ``"2"`` short stub in series,
        ``"3"`` open / ``"4"`` short stub in parallel.
    line_ohm, velocity_factor, loss_db_per_m : float
        Zl (ohm), v and the attenuation A (dB/m).

    Notes
    -----
    Zin = Zl (Zt + Zl tanh(gl)) / (Zl + Zt tanh(gl)) with
    g = (A/8.68589 + j 2 pi f / 299.792) / v per metre (f in MHz): the
    attenuation is applied over the electrical length l/v, as the phase is.
    """
    return Element("T", length_m, str(connection), (line_ohm, velocity_factor, loss_db_per_m))


def M(ratio):
    """An ideal transformer of turns ratio N: z' = N^2 z."""
    return Element("M", ratio, " ")


# [SECTION] Loads


def read_load(path, port=1):
    """Reads a load file as ``vtr-eval --load`` and ``vtr-match --load-file`` do.

    Parameters
    ----------
    path : str or os.PathLike
        ``*.inp`` (a row count, then rows of MHz, R, X), ``*.s1p``
        (Touchstone 1-port) or ``*.s2p`` (a 2-port, read with the other port
        terminated in the file's reference impedance).
    port : int
        1 (S11) or 2 (S22 of a 2-port file), as the tools' ``--port``.

    Returns
    -------
    LoadTable
        Give it as a design's ``load``: the start impedance then follows the
        frequency, interpolated between the rows as the workbench does.

    Raises
    ------
    OSError
        The file cannot be opened or is no regular file.
    ValueError
        The file is malformed or holds no rows; an item of a ``.inp`` file
        that is not one finite number (``"junk"``, ``"nan"``, ``"1e309"``)
        is named as ``FILE:LINE``; a path holding a NUL character.
    """
    if isinstance(port, bool) or not isinstance(port, _numbers.Integral):
        raise ValueError("the port must be 1 or 2")
    return _vantiro.read_load(_path(path), int(port))


def load_from_touchstone(text, name="the Touchstone text"):
    """A load from the text of a Touchstone 1-port (``.s1p``), read as the file is.

    For data that comes as text rather than a file (from a database, over a
    network); `name` stands for it in messages.

    Returns
    -------
    LoadTable

    Raises
    ------
    ValueError
        Text the Touchstone reader refuses, with the line to blame.
    """
    return _vantiro.load_from_touchstone(str(text), str(name))


def load_from_skrf(network):
    """A load from a 1-port ``skrf.Network``, read as a Touchstone load is.

    The network's S11, referred to its own Z0, goes through the same reader
    as a ``.s1p`` file, so the load is taken and interpolated exactly as
    ``vtr-eval --load N`` takes ``N.s1p``: R + jX = R0 (1 + S) / (1 - S) at
    each point for one real Z0. A Z0 that changes with frequency or is
    complex (a field solver's port) is written as such a file writes it, one
    ``Port Impedance`` a frequency, and each point taken at its own with power
    waves, R + jX = (S Z0 + conj(Z0)) / (1 - S), scikit-rf's default.

    Parameters
    ----------
    network : skrf.Network
        One port, frequencies rising.

    Returns
    -------
    LoadTable

    Raises
    ------
    ValueError
        More than one port, a complex or varying reference impedance of
        another definition than power waves (``s_def``), or data the
        Touchstone reader refuses.
    """
    s = _np.asarray(network.s)
    if s.ndim != 3 or s.shape[1:] != (1, 1):
        raise ValueError(f"a load is a 1-port network, not one of shape {s.shape}")
    f_hz = _np.asarray(network.f, dtype=float)
    z0 = _np.broadcast_to(_np.asarray(network.z0, dtype=complex).reshape(-1), f_hz.shape)
    s11 = s[:, 0, 0]
    rows = [f"{f!r} {c.real!r} {c.imag!r}" for f, c in zip(f_hz.tolist(), s11.tolist())]
    if z0.size == 0 or (_np.all(z0 == z0[0]) and z0[0].imag == 0):
        lines = [f"# Hz S RI R {float(z0[0].real)!r}"] + rows if z0.size else rows
    else:
        if getattr(network, "s_def", "power") != "power":
            raise ValueError("a complex or varying reference impedance is read with power waves, "
                             f"not the network's s_def {network.s_def!r}")
        lines = ["! Data is not renormalized", "# Hz S RI"]
        for row, z in zip(rows, z0.tolist()):
            lines += [row, f"! Port Impedance {z.real!r} {z.imag!r}"]
    return load_from_touchstone("\n".join(lines) + "\n", "the network")


# [SECTION] The design


def _path(path):
    import os
    text = os.fsdecode(os.fspath(path))
    # The C++ side would see the name only up to the NUL.
    if "\0" in text:
        raise ValueError(f"{text!r}: a path cannot hold a NUL character")
    return text


class Design:
    """A matching network as the workbench holds it.

    Parameters
    ----------
    z0 : float
        Reference impedance Z0 in ohm (> 0).
    f0 : float
        Operating frequency f0 in MHz (> 0).
    load : complex, LoadTable, StartImpedance, skrf.Network or None
        The start impedance (the load): R + jX in ohm, a frequency table
        (:func:`read_load`, :func:`load_from_skrf`), a
        :class:`StartImpedance` as the "I" command takes it, or None for
        the chart's centre.
    elements : iterable of Element
        At most eight, element 1 next to the load.

    Notes
    -----
    The chain is evaluated as in the workbench: from the start point
    Gamma_0, each element moves the normalised impedance z = (1 + G)/(1 - G)
    (series elements) or admittance y = 1/z (parallel elements); the input
    reflection coefficient is that of the last element's node. A start
    impedance given with a C or L, or a load table, follows the frequency.

    Setting ``z0`` works as the workbench's Z0 entry: the start point keeps
    its reflection coefficient (give ``load`` again to keep it in ohm).
    Setting ``f0`` forms a start point that follows f0 again at the new f0.
    Every change leaves the design exactly as its net file reads back.

    Every design holds values its constructor accepts, whether it is made,
    changed, read from a net file or unpickled: Z0 and f0 above 0, at most
    eight valid elements, and a start impedance with a finite reflection
    coefficient at f0 and at every row of a load table. A load of exactly
    -Z0 has none and raises ValueError; a load far from Z0 (1E200 ohm) has
    Gamma of about 1.
    """

    __slots__ = ("_core",)

    def __init__(self, z0=50.0, f0=100.0, load=None, elements=()):
        self._core = _vantiro.Design()
        self.z0 = z0
        self.f0 = f0
        if load is not None:
            self.load = load
        self.elements = elements

    @classmethod
    def _wrap(cls, core):
        d = cls.__new__(cls)
        d._core = core
        return d

    def copy(self):
        """An independent copy of the design."""
        return Design._wrap(_vantiro.Design(self._core))

    @classmethod
    def from_net_file_bytes(cls, data, name="the net file"):
        """The design of a net file's bytes, read as :func:`read_net` reads the file."""
        return cls._wrap(_vantiro.design_from_net_file(bytes(data), str(name)))

    # Pickled as its net file and its load table (which the file does not hold).
    def __getstate__(self):
        return (self.net_file_bytes(), self._core.load_table if self._core.has_load_table else None)

    def __setstate__(self, state):
        data, table = state
        self._core = _vantiro.design_from_net_file(data, "a pickled design")
        if table is not None:
            self._core.load_table = table

    # --- operating point ---

    @property
    def z0(self):
        """Reference impedance Z0 in ohm."""
        return self._core.z0

    @z0.setter
    def z0(self, ohm):
        self._core.z0 = _real(ohm, "z0")

    @property
    def f0(self):
        """Operating frequency f0 in MHz."""
        return self._core.f0

    @f0.setter
    def f0(self, mhz):
        self._core.f0 = _real(mhz, "f0")

    # --- start impedance ---

    @property
    def load(self):
        """The start impedance.

        A complex R + jX (ohm) for a fixed impedance typed with X, a
        :class:`LoadTable` for a load that follows the frequency from a
        table, otherwise the :class:`StartImpedance` the design holds.
        """
        if self._core.has_load_table:
            return self._core.load_table
        s = self._core.start
        if s.form == "I" and s.unit == "X":
            return complex(s.value1, s.value2)
        return s

    @load.setter
    def load(self, value):
        value = _load(value)
        if isinstance(value, LoadTable):
            self._core.load_table = value
        elif isinstance(value, StartImpedance):
            self._core.start = value
        elif isinstance(value, _numbers.Number) and not isinstance(value, bool):
            z = complex(value)
            self._core.start = StartImpedance("I", z.real, "X", z.imag)
        else:
            raise ValueError("a load is a complex impedance, a LoadTable, a StartImpedance or a scikit-rf Network")

    @property
    def start_gamma(self):
        """The start point's reflection coefficient at f0."""
        return self._core.start_gamma

    # --- chain ---

    @property
    def elements(self):
        """The chain, element 1 (next to the load) first: a new list of Element."""
        return [Element(k, v, c, (a0, a1, a2)) for k, v, c, a0, a1, a2 in self._core.rows]

    @elements.setter
    def elements(self, chain):
        rows = []
        for e in chain:
            if not isinstance(e, Element):
                raise ValueError(f"an element of the chain is made by Z, L, C, T or M, not {e!r}")
            rows.append(e._row())
        self._core.rows = rows

    # --- evaluation ---

    def gamma(self, freqs_mhz, threads=0, arc_points=1, exact=True):
        """Input reflection coefficient at each frequency.

        Parameters
        ----------
        freqs_mhz : array_like of float or skrf.Frequency
            Frequencies in MHz, each finite and above 0; any shape. A
            scikit-rf Frequency is taken in its own Hz.
        threads : int
            Worker threads over which the frequencies are split (0: all cores).
            The result does not depend on it.
        arc_points : int
            Points per arc of each element's computation, 1..100
            (``vtr-eval --arc-points``; 1 as the workbench's sweep).
        exact : bool
            True (the default): the workbench's own arithmetic, bit for bit.
            False (``vtr-eval --fast``): the C library's vector sine and
            cosine (a few units in the last place) and fused multiply-add,
            about twice as fast on one core; Gamma then agrees with the
            exact values to within 1e-12, not to the last bit. It applies at
            one point per arc; with more, the evaluation stays exact.

        Returns
        -------
        numpy.ndarray of complex128
            Gamma = (Zin - Z0)/(Zin + Z0) at each frequency, the shape of
            `freqs_mhz`; bit for bit what ``vtr-eval`` writes (with
            ``--fast`` where `exact` is False). The computation runs without
            the GIL; Ctrl-C stops it (KeyboardInterrupt).

        Raises
        ------
        ValueError
            A frequency that is not finite or not above 0; threads outside 0..1024;
            with a measured (Touchstone) load, frequencies that all lie outside
            its data (a band in Hz rather than MHz, say).

        Warns
        -----
        UserWarning
            Some frequencies lie outside a measured load's data, where its end
            point is held.
        """
        freqs_mhz = _freqs_mhz(freqs_mhz)
        if getattr(freqs_mhz, "dtype", None) is not None and _np.dtype(freqs_mhz.dtype).kind == "c":
            raise ValueError("the frequencies must be real numbers, not complex ones")
        return self._core.gamma(freqs_mhz, threads, arc_points, bool(exact))

    def to_skrf(self, freqs_mhz, threads=0, name=None, arc_points=1):
        """The input reflection as a 1-port ``skrf.Network`` at Z0.

        scikit-rf is imported only here. Parameters as :meth:`gamma`; `name`
        becomes the network's name.
        """
        import skrf
        f = _np.asarray(_freqs_mhz(freqs_mhz), dtype=float).reshape(-1)
        g = self.gamma(f, threads, arc_points)
        return skrf.Network(frequency=skrf.Frequency.from_f(f, unit="mhz"), s=g.reshape(-1, 1, 1),
                            z0=self.z0, name=name)

    def yield_(self, band, tol, copies=1000, swr_limit=2.0, threads=0, arc_points=1):
        """Tolerance yield over a band, as ``vtr-eval --monte-carlo``.

        `copies` copies are drawn as the workbench's F10 draws its trials
        (the same generator from the same seed, the same order): every
        element value v becomes (2(u - 0.5) tol + 1) v with u uniform in
        [0, 1). A copy passes when SWR = (1 + |G|)/(1 - |G|) <= `swr_limit`
        at every frequency of the band.

        Parameters
        ----------
        band : array_like of float or skrf.Frequency
            Frequencies in MHz (a scikit-rf Frequency in its own Hz).
        tol : sequence of 6 floats or dict
            Tolerances in percent (0..100) of Z, C, L, TLEN, TZ, N, in F10's
            order; a dict takes those names (missing ones are 0).
        copies : int
            1..99999 (copies times frequencies at most 10 000 000).
        swr_limit : float
            At least 1.
        threads : int
            Worker threads (0: all cores). The copies are evaluated without
            the GIL; Ctrl-C stops them (KeyboardInterrupt).
        arc_points : int
            Points per arc, as for :meth:`gamma`.

        Returns
        -------
        YieldResult
            ``yield_percent``, ``passing``, ``copies`` and per frequency
            ``worst_rl_db``, ``median_rl_db``, ``best_rl_db``, ``worst_swr``,
            ``best_swr``.

        Raises and warns as :meth:`gamma` for a measured load's data.
        """
        if isinstance(tol, dict):
            names = ("Z", "C", "L", "TLEN", "TZ", "N")
            unknown = set(k.upper() for k in tol) - set(names)
            if unknown:
                raise ValueError(f"unknown tolerance names {sorted(unknown)}; use Z, C, L, TLEN, TZ, N")
            upper = {k.upper(): v for k, v in tol.items()}
            tol = [upper.get(n, 0.0) for n in names]
        tol = [float(t) for t in tol]
        band = _np.asarray(_freqs_mhz(band), dtype=float).reshape(-1)
        return self._core.tolerance_yield(band, tol, int(copies), _real(swr_limit, "swr_limit"), int(threads),
                                          int(arc_points))

    # --- files ---

    def write(self, path):
        """Writes the net file that ctrl-R opens, replacing a file safely.

        A load table is written as the fixed impedance at f0, as ctrl-S does.
        Raises OSError when the file cannot be written.
        """
        self._core.write(_path(path))

    # Pictures, drawn by the tools' own plot code (vtr-eval --smith, --plot).

    def _band(self, freqs_mhz):
        if freqs_mhz is None:
            return _np.linspace(0.9 * self.f0, 1.1 * self.f0, 201)
        return _np.atleast_1d(_np.asarray(_freqs_mhz(freqs_mhz), dtype=float))

    def _picture(self, what, path, freqs_mhz, swr_limit, format, title):
        if format is None:
            format = "svg" if path is None else _os.path.splitext(_path(path))[1][1:].lower()
        data = _vantiro.design_picture(self._core, what, str(format), self._band(freqs_mhz).tolist(),
                                       _real(swr_limit, "swr_limit"), title)
        if path is None:
            return data
        _vantiro.write_file(_path(path), data)
        return None

    def _title(self):
        return f"Z0 {self.z0:.6g} ohm, f0 {self.f0:.6g} MHz, {len(self.elements)} elements"

    def smith(self, path=None, freqs_mhz=None, swr_limit=2.0, format=None):
        """The Smith chart of the design (``vtr-eval --smith`` with the chain).

        The impedance grid, the chain's path at f0 from the load through
        each element's arc (nodes numbered by element), the input reflection
        over `freqs_mhz` (default f0 +- 10 %, 201 points) with its ends and
        f0 marked, the SWR-limit circle and the schematic below the chart
        (input at the left, the load at the right).

        Parameters
        ----------
        path : str or os.PathLike, optional
            Writes the picture there (``.png``, ``.svg`` or ``.pdf``) and
            returns None; without it the picture's bytes are returned.
        format : str, optional
            ``"svg"`` (the default without `path`), ``"png"`` or ``"pdf"``.
        """
        return self._picture("smith", path, freqs_mhz, swr_limit, format, self._title())

    def plot(self, freqs_mhz=None, path=None, swr_limit=2.0, format=None):
        """The response plot (``vtr-eval --plot``): return loss and SWR over
        `freqs_mhz` (rising; default f0 +- 10 %, 201 points), the band within
        `swr_limit` shaded. `path` and `format` as for :meth:`smith`."""
        return self._picture("response", path, freqs_mhz, swr_limit, format,
                             self._title() + ": input return loss and SWR")

    def _repr_svg_(self):
        return self.smith(format="svg").decode("utf-8")

    def _repr_png_(self):
        return self.smith(format="png")

    def net_file_bytes(self):
        """The 127 lines (CR LF) that :meth:`write` writes, as bytes."""
        return self._core.net_file_bytes()

    def __eq__(self, other):
        """Equal when the net files and the load tables are."""
        if not isinstance(other, Design) or self.net_file_bytes() != other.net_file_bytes():
            return False
        a, b = self._core, other._core
        return a.has_load_table == b.has_load_table and (
            not a.has_load_table or a.load_table.__getstate__() == b.load_table.__getstate__())

    __hash__ = None

    def __repr__(self):
        load = self.load
        return f"Design(z0={self.z0!r}, f0={self.f0!r}, load={load!r}, elements={self.elements!r})"


def read_net(path):
    """Reads a net file (ctrl-S, ``vtr-match``) as ``vtr-eval`` does.

    Returns
    -------
    Design

    Raises
    ------
    OSError
        The file cannot be read or is no regular file.
    ValueError
        Not a net file of the workbench (its first line), a line the
        workbench would pass over (``FILE:LINE``: an element count of 9, a
        line that is no number, a file that ends early), or a value no
        :class:`Design` holds (Z0 or f0 not above 0, a load of -Z0).
    """
    return Design._wrap(_vantiro.read_net(_path(path)))


# [SECTION] Matching


class MatchResult:
    """One network of :func:`match` with what the program's evaluation found.

    Attributes
    ----------
    family : str
        ``"L-section"``, ``"single stub"`` or ``"quarter-wave"``, as vtr-match names them.
    design : Design
        The load, Z0, f0 and the network (element 1 next to the load), as
        vtr-match writes its net file.
    swr_f0 : float
        SWR at f0 in the program's evaluation.
    nodal_q, loaded_q : float
        The largest |X|/R at the nodes between the elements; loaded Q
        estimated as nodal Q / 2.
    band_mhz : (float, float)
        The band around f0 where SWR <= 2 (steps of 0.5 % from f0, then
        bisection, within f0/10 .. 10 f0); ``band_open`` says which edge
        was still within SWR 2 at the end of the search.
    worst_swr : float or None
        The largest SWR over `band` of :func:`match`, when it was given.
    e_series_design, e_series_swr_f0 : Design, float or None
        With `e_series`: the network with every L and C rounded to the
        series, and its SWR at f0.
    """

    __slots__ = ("family", "design", "swr_f0", "nodal_q", "band_mhz", "band_open", "worst_swr",
                 "e_series_design", "e_series_swr_f0")

    def __init__(self, d):
        for k in self.__slots__:
            setattr(self, k, d[k])
        self.design = Design._wrap(self.design)
        if self.e_series_design is not None:
            self.e_series_design = Design._wrap(self.e_series_design)

    @property
    def loaded_q(self):
        return self.nodal_q / 2

    @property
    def bandwidth_mhz(self):
        return self.band_mhz[1] - self.band_mhz[0]

    def __repr__(self):
        return (f"<MatchResult {self.family} {self.design.elements!r} SWR {self.swr_f0:.6g} at f0, "
                f"SWR <= 2 over {self.band_mhz[0]:.6g} .. {self.band_mhz[1]:.6g} MHz>")


class MatchList(list):
    """The networks of :func:`match`, best first, with ``load_at_f0`` (ohm)
    and ``matched`` (True when the load is Z0 already and no network is needed)."""

    def __init__(self, items, load_at_f0, matched):
        super().__init__(items)
        self.load_at_f0 = load_at_f0
        self.matched = matched


def match(z0, f0, load, line=None, band=None, e_series=None):
    """The closed-form matching networks of ``vtr-match``, ranked.

    Every two-element L-section (a series reactance x and a shunt
    susceptance b, x = -xL +- sqrt(r(1 - r)) or b = -bL +- sqrt(g(1 - g))),
    the single-stub matches on the line `line` and the quarter-wave
    transformers of sqrt(Z0 R); each is swept with the program's own
    evaluation, and those it brings to the chart's centre at f0 (|G| below
    1e-6) are listed.

    Parameters
    ----------
    z0 : float
        Reference impedance in ohm (> 0).
    f0 : float
        Operating frequency in MHz (> 0).
    load : complex, LoadTable, skrf.Network or path
        R + jX in ohm (R > 0), a load table (:func:`read_load`,
        :func:`load_from_skrf`) or the name of a load file, which then
        follows the frequency in the sweeps (``--load-file``).
    line : (float, float), optional
        Impedance (ohm) and velocity factor of the stubs and line sections;
        default (Z0, 1) (``--line``).
    band : (float, float) or skrf.Frequency or skrf.Frequency, optional
        F1, F2 in MHz: also the worst SWR over 401 frequencies of the band,
        and rank by it (``--band``); otherwise the widest band of SWR <= 2 first.
    e_series : str, optional
        ``"E6"``, ``"E12"``, ``"E24"`` or ``"E96"`` (``--e-series``).

    Returns
    -------
    MatchList of MatchResult
        Empty when no network is found or the load is matched already.

    Raises
    ------
    ValueError
        A value out of range, or a load without resistance above 0 at f0;
        with a measured (Touchstone) load, f0 and `band` wholly outside its data.
    OSError
        A load file that cannot be read.

    Warns
    -----
    UserWarning
        f0 or part of `band` outside a measured load's data (its end point is held there).
    """
    table = ohm = None
    load = _load(load)
    if isinstance(load, LoadTable):
        table = load
    elif isinstance(load, _numbers.Number) and not isinstance(load, bool):
        ohm = complex(load)
    else:
        table = read_load(load)
    load_at_f0, matched, networks = _vantiro.match(
        _real(z0, "z0"), _real(f0, "f0"), ohm, table,
        None if line is None else tuple(map(float, line)),
        None if band is None else _band_mhz(band), e_series or "")
    return MatchList([MatchResult(d) for d in networks], load_at_f0, matched)


# [SECTION] Broadband optimisation


class OptimiseResult:
    """One network of :func:`optimise` (``vtr-match --optimise``).

    Attributes
    ----------
    topology : str
        Kind and connection of each part from the load side, ``"LS,CP,..."``.
    values, loss_ohm : list of float
        The continuous optimum (uH or pF per part) and each part's loss
        resistance (its ESR) R = X(f0)/Q (0 for lossless parts).
    worst_swr : float
        Its worst SWR over the band's frequencies.
    series_values, series_loss_ohm, series_worst_swr
        With `e_series`: the buildable values found by a search over the two
        series values either side of every part, and their worst SWR.
    listed_worst_swr : float
        The worst SWR of the network as listed and written (the series values
        where asked for).
    design : Design
        That network with the load, as its net file holds it: a part with a
        loss is a lossy L or C of that ESR (``loss_written`` is always True).
    bode_fano_gamma : float or None
        The Bode-Fano bound for a load of R with one L or C, series or
        parallel: the smallest worst-case |G| any lossless network can reach
        over the band.
    band_found, band_mhz, band_open
        The band around f0 with SWR <= `swr_limit`, as for :class:`MatchResult`.
    yield_percent : float or None
        With `tol`: the share of built copies within `swr_limit` over the band.
    gamma_f0 : complex
        The input reflection coefficient of the listed network at f0.
    """

    __slots__ = ("topology", "values", "loss_ohm", "worst_swr", "series_values", "series_loss_ohm",
                 "series_worst_swr", "listed_worst_swr", "loss_written", "bode_fano_gamma", "band_found",
                 "band_mhz", "band_open", "yield_percent", "gamma_f0", "design")

    def __init__(self, d):
        for k in self.__slots__:
            setattr(self, k, d[k])
        self.design = Design._wrap(self.design)

    def __repr__(self):
        return f"<OptimiseResult {self.topology} {self.values!r}: worst SWR {self.listed_worst_swr:.6g}>"

    def _repr_svg_(self):
        return self.design._repr_svg_()

    def _repr_png_(self):
        return self.design._repr_png_()


class OptimiseList(list):
    """The networks of :func:`optimise`, best first, with ``f0_mhz``,
    ``freqs_mhz`` (the frequencies the worst SWR is taken over),
    ``load_worst_swr`` (the load alone), ``bode_fano_gamma`` and
    ``bound_model`` (the load model the bound is for), ``matched`` and
    ``start_follows_load`` (False: the designs hold the load at f0 only)."""

    def __init__(self, items, summary):
        super().__init__(items)
        for k, v in summary.items():
            setattr(self, k, v)


def optimise(z0, band, load, max_elements=4, topology=None, q_l=None, q_c=None, e_series=None, tol=None,
             swr_limit=2.0, f0=None, rank="swr", copies=2000, threads=0):
    """Broadband matching: the ladders with the smallest worst SWR over a band.

    ``vtr-match --optimise`` from Python: every ladder of up to
    `max_elements` lumped parts (each a series or shunt L or C, equivalent
    topologies once), or those of `topology`, each solved from starting
    points over normalised values 1e-3..1e3 by least-p-th minimisation of the
    worst |G| over the band and a final pattern search on the worst |G|
    itself, so that every ladder listed is the optimum of its own topology
    (see ``man vtr-match`` for the method); every evaluation is the program's
    own chain arithmetic.

    Parameters
    ----------
    z0 : float
        Reference impedance in ohm.
    band : (float, float)
        F1 <= F2 in MHz (sampled at least every 1 % and at a load file's points).
    load : complex, LoadTable, skrf.Network, path or str
        R + jX in ohm, a load table or measured load (:func:`read_load`,
        :func:`load_from_skrf`), the name of a load file, or a load model
        ``"series:R=12,C=8p,L=5n"`` / ``"parallel:R=100,C=30p"`` (``--load-model``).
    max_elements : int
        1..8 parts (``--max-elements``).
    topology : str or list of str, optional
        ``"LS,CP,LS"`` (``--topology``; several as a list).
    q_l, q_c : float, optional
        Unloaded Q at f0 of the inductors and capacitors (``--q-l``, ``--q-c``).
    e_series : str, optional
        ``"E6"``, ``"E12"``, ``"E24"`` or ``"E96"``.
    tol : (float, float), optional
        L and C tolerances in percent for the yield (``--tol L,C``).
    swr_limit : float
        The limit of the band and of the yield.
    f0 : float, optional
        f0 of the designs (MHz); default the band's centre.
    rank : str
        ``"swr"`` (the worst SWR) or ``"yield"`` (needs `tol`).
    copies : int
        Copies of the yield.
    threads : int
        Worker threads (0: all cores). The search runs without the GIL;
        Ctrl-C stops it (KeyboardInterrupt).

    Returns
    -------
    OptimiseList of OptimiseResult

    Raises
    ------
    ValueError
        Options vtr-match refuses, with its messages; with a measured
        (Touchstone) load, a band (and f0) wholly outside its data, as a band
        given in Hz would be.
    OSError
        A load file that cannot be read.

    Warns
    -----
    UserWarning
        Part of the band, or f0, outside a measured load's data (its end point is held there).
    """
    ohm = rows = None
    model = ""
    load = _load(load)
    if isinstance(load, LoadTable):
        rows = load
    elif isinstance(load, _numbers.Number) and not isinstance(load, bool):
        ohm = complex(load)
    elif isinstance(load, str) and ":" in load and not load.lower().endswith((".inp", ".s1p", ".s2p")):
        model = load
    else:
        rows = read_load(load)
    if rank not in ("swr", "yield"):
        raise ValueError(f"rank is 'swr' or 'yield', not {rank!r}")
    topologies = [] if topology is None else [topology] if isinstance(topology, str) else list(topology)
    summary, networks = _vantiro.optimise(
        _real(z0, "z0"), _band_mhz(band), None if f0 is None else _real(f0, "f0"), int(max_elements),
        [str(t) for t in topologies], ohm, rows, model,
        None if q_l is None else _real(q_l, "q_l"), None if q_c is None else _real(q_c, "q_c"),
        e_series or "", None if tol is None else tuple(map(float, tol)), int(copies),
        _real(swr_limit, "swr_limit"), rank == "yield", int(threads))
    return OptimiseList([OptimiseResult(d) for d in networks], summary)


def _is_skrf(value, kind):
    """Whether `value` is scikit-rf's Frequency or Network (scikit-rf is not
    imported for the question: it is known by its class)."""
    return any(c.__name__ == kind and c.__module__.startswith("skrf") for c in type(value).__mro__)


def _freqs_mhz(freqs):
    """Frequencies in MHz: a scikit-rf Frequency (in Hz, as scikit-rf means
    it) or an array_like of MHz as it is."""
    if _is_skrf(freqs, "Frequency"):
        return _np.asarray(freqs.f, dtype=float) / 1e6
    return freqs


def _band_mhz(band):
    """A band (F1, F2) in MHz: a scikit-rf Frequency gives its first and last
    frequency."""
    if _is_skrf(band, "Frequency"):
        f = _freqs_mhz(band)
        if f.size == 0:
            raise ValueError("the Frequency holds no frequencies")
        return float(f[0]), float(f[-1])
    return tuple(map(float, band))


def _load(load):
    """A load as the calls take it: a scikit-rf Network is read as
    :func:`load_from_skrf` reads it."""
    return load_from_skrf(load) if _is_skrf(load, "Network") else load


def _real(v, name):
    if isinstance(v, bool) or not isinstance(v, _numbers.Real):
        raise ValueError(f"{name} must be a real number, not {v!r}")
    return float(v)


def _load_table_repr(t):
    return f"<LoadTable of {len(t)} rows, {t.column(0)[0]!r} .. {t.column(0)[-1]!r} MHz>"


LoadTable.__repr__ = _load_table_repr
LoadTable.f_mhz = property(lambda t: t.column(0), doc="Frequencies of the rows in MHz.")
LoadTable.r_ohm = property(lambda t: t.column(1), doc="R of the rows in ohm.")
LoadTable.x_ohm = property(lambda t: t.column(2), doc="X of the rows in ohm.")
StartImpedance.__repr__ = lambda s: (f"StartImpedance({s.form!r}, {s.value1!r}, {s.unit!r}, {s.value2!r})")
YieldResult.__repr__ = lambda y: (f"<YieldResult {y.passing} of {y.copies} copies pass ({y.yield_percent:.6g} %), "
                                  f"worst SWR {max(y.worst_swr, default=float('nan')):.6g}>")
