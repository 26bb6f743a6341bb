# Types of the module vantiro (its compiled core and its Python layer).
import os
from collections.abc import Iterable, Sequence
from typing import Any, Literal, Mapping, Optional, Union

import numpy as np
import numpy.typing as npt

__version__: str
__all__: list[str]

_PathLike = Union[str, "os.PathLike[str]"]
_Freqs = Union[float, npt.ArrayLike]
_Band = Union[tuple[float, float], Sequence[float]]

class StartImpedance:
    def __init__(self, form: str, value1: float, unit: str = " ", value2: float = 0.0) -> None: ...
    @property
    def form(self) -> str: ...
    @property
    def unit(self) -> str: ...
    @property
    def value1(self) -> float: ...
    @property
    def value2(self) -> float: ...

class LoadTable:
    def __len__(self) -> int: ...
    def column(self, c: int) -> npt.NDArray[np.float64]: ...
    @property
    def f_mhz(self) -> npt.NDArray[np.float64]: ...
    @property
    def r_ohm(self) -> npt.NDArray[np.float64]: ...
    @property
    def x_ohm(self) -> npt.NDArray[np.float64]: ...

class YieldResult:
    @property
    def copies(self) -> int: ...
    @property
    def passing(self) -> int: ...
    @property
    def yield_percent(self) -> float: ...
    @property
    def worst_rl_db(self) -> npt.NDArray[np.float64]: ...
    @property
    def median_rl_db(self) -> npt.NDArray[np.float64]: ...
    @property
    def best_rl_db(self) -> npt.NDArray[np.float64]: ...
    @property
    def worst_swr(self) -> npt.NDArray[np.float64]: ...
    @property
    def best_swr(self) -> npt.NDArray[np.float64]: ...

class Element:
    kind: str
    value: float
    connection: str
    aux: tuple[float, float, float]
    def __init__(self, kind: str, value: float, connection: str,
                 aux: tuple[float, float, float] = (0.0, 0.0, 0.0)) -> None: ...
    @property
    def x(self) -> float: ...
    @property
    def esr(self) -> float: ...
    @property
    def line_ohm(self) -> float: ...
    @property
    def velocity_factor(self) -> float: ...
    @property
    def loss_db_per_m(self) -> float: ...

def Z(r_ohm: float, x_ohm: float = 0.0, connection: Literal["S", "P"] = "S") -> Element: ...
def L(uh: float, connection: Literal["S", "P"] = "S", esr: float = 0.0) -> Element: ...
def C(pf: float, connection: Literal["S", "P"] = "S", esr: float = 0.0) -> Element: ...
def T(length_m: float, connection: Union[str, int] = "0", line_ohm: float = 50.0, velocity_factor: float = 1.0,
      loss_db_per_m: float = 0.0) -> Element: ...
def M(ratio: float) -> Element: ...

def read_load(path: _PathLike, port: int = 1) -> LoadTable: ...
def load_from_touchstone(text: str, name: str = "the Touchstone text") -> LoadTable: ...
def load_from_skrf(network: Any) -> LoadTable: ...

_Load = Union[complex, float, LoadTable, StartImpedance]

class Design:
    def __init__(self, z0: float = 50.0, f0: float = 100.0, load: Optional[_Load] = None,
                 elements: Iterable[Element] = ()) -> None: ...
    def copy(self) -> Design: ...
    @classmethod
    def from_net_file_bytes(cls, data: bytes, name: str = "the net file") -> Design: ...
    z0: float
    f0: float
    load: Union[complex, LoadTable, StartImpedance]
    elements: list[Element]
    @property
    def start_gamma(self) -> complex: ...
    def gamma(self, freqs_mhz: _Freqs, threads: int = 0, arc_points: int = 1,
              exact: bool = True) -> npt.NDArray[np.complex128]: ...
    def to_skrf(self, freqs_mhz: _Freqs, threads: int = 0, name: Optional[str] = None, arc_points: int = 1) -> Any: ...
    def yield_(self, band: _Freqs, tol: Union[Sequence[float], Mapping[str, float]], copies: int = 1000,
               swr_limit: float = 2.0, threads: int = 0, arc_points: int = 1) -> YieldResult: ...
    def smith(self, path: Optional[_PathLike] = None, freqs_mhz: Optional[_Freqs] = None, swr_limit: float = 2.0,
              format: Optional[Literal["svg", "png", "pdf"]] = None) -> Optional[bytes]: ...
    def plot(self, freqs_mhz: Optional[_Freqs] = None, path: Optional[_PathLike] = None, swr_limit: float = 2.0,
             format: Optional[Literal["svg", "png", "pdf"]] = None) -> Optional[bytes]: ...
    def write(self, path: _PathLike) -> None: ...
    def net_file_bytes(self) -> bytes: ...

def read_net(path: _PathLike) -> Design: ...

class MatchResult:
    family: str
    design: Design
    swr_f0: float
    nodal_q: float
    band_mhz: tuple[float, float]
    band_open: tuple[bool, bool]
    worst_swr: Optional[float]
    e_series_design: Optional[Design]
    e_series_swr_f0: Optional[float]
    @property
    def loaded_q(self) -> float: ...
    @property
    def bandwidth_mhz(self) -> float: ...

class MatchList(list[MatchResult]):
    load_at_f0: complex
    matched: bool

def match(z0: float, f0: float, load: Union[complex, float, LoadTable, _PathLike],
          line: Optional[tuple[float, float]] = None, band: Optional[tuple[float, float]] = None,
          e_series: Optional[str] = None) -> MatchList: ...

class OptimiseResult:
    topology: str
    values: list[float]
    loss_ohm: list[float]
    worst_swr: float
    series_values: Optional[list[float]]
    series_loss_ohm: Optional[list[float]]
    series_worst_swr: Optional[float]
    listed_worst_swr: float
    loss_written: bool
    bode_fano_gamma: Optional[float]
    band_found: bool
    band_mhz: tuple[float, float]
    band_open: tuple[bool, bool]
    yield_percent: Optional[float]
    gamma_f0: complex
    design: Design

class OptimiseList(list[OptimiseResult]):
    f0_mhz: float
    freqs_mhz: list[float]
    load_worst_swr: float
    bode_fano_gamma: Optional[float]
    bound_model: Optional[str]
    matched: bool
    start_follows_load: bool

def optimise(z0: float, band: _Band, load: Union[complex, float, LoadTable, _PathLike], max_elements: int = 4,
             topology: Union[str, Sequence[str], None] = None, q_l: Optional[float] = None,
             q_c: Optional[float] = None, e_series: Optional[str] = None,
             tol: Optional[tuple[float, float]] = None, swr_limit: float = 2.0, f0: Optional[float] = None,
             rank: str = "swr", copies: int = 2000, threads: int = 0) -> OptimiseList: ...
