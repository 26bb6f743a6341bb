// The element kernels of the block evaluation (chain_block.h), included by
// the two files that compile them: chain_block.cpp with the program's own
// sin and cos and no contraction (the exact evaluation), and
// chain_block_fast.cpp with vector sin and cos and fused multiply-add (the
// fast one). `Trig` gives cos and sin of a block of arguments, where
// coshA + cos b is a line's D (the fast one takes the scalar functions
// where D nearly cancels, as a last bit of cos b then decides Gamma):
//   static void cosSin(const double* b, double coshA, double* cosB, double* sinB);
// Each kernel is the scalar computation of element_samples.h with one point
// per arc (t = i/N = 1), written out lane by lane: the same operations in
// the same order, with a guard's keep(v, old) where the scalar code has
// assignIfFinite(old, v). The comments name the scalar step each part is.
// Everything here has internal linkage: each including file has its own.
#pragma once

#include <cmath>
#include <limits>

#include "core/error_policy.h"
#include "rf/chain_block.h"
#include "rf/element_kinds.h"
#include "rf/element_samples.h"
#include "rf/engine_constants.h"
#include "rf/normalised_conversions.h"
#include "rf/start_point.h"
#include "rf/transmission_line.h"

namespace vtr {

namespace {

constexpr std::size_t kN = kChainBlock;

// v where it is a usable number (finite), otherwise old: assignIfFinite as a
// select. |NaN| <= max is false, as is |inf| <= max.
inline double usableOr(double v, double old) {
  return std::fabs(v) <= std::numeric_limits<double>::max() ? v : old;
}

// The sample fraction of one point per arc: t = i/N with i = N = 1.
constexpr double kI = 1, kPoints = 1;
constexpr double kT = kI / kPoints;

// nudgedInputGamma: a real part of exactly +1 or -1 moved 1E-12 inwards.
inline double nudged(double re) {
  re = re == 1 ? 1 - 1E-12 : re;
  return re == -1 ? -1 + 1E-12 : re;
}

// The guard of one lane's steps (each step is one assignIfFinite of the
// scalar code). The careful guard is the error policy itself: each step's
// value where it is usable, its old value otherwise. The trusting guard
// takes every value as it comes and adds up the steps that divide later
// ones; the block then checks that sum and the outputs. If all are finite,
// no step failed, for a step's value that is not finite reaches an output
// through sums, differences, products and numerators and is lost only as a
// denominator (x/inf = 0): the trusting result is then the careful one to
// the last bit, at about half the instructions (a select is three). The
// checks of a block are added up over the whole chain and looked at once;
// where one fails, the chain is computed again with the careful guard.
template <bool kCareful>
struct Lane {
  double denominators = 0;
  double keep(double v, double old) const {
    if constexpr (kCareful) {
      return usableOr(v, old);
    } else {
      return v;
    }
  }
  // A step whose value divides a later one.
  double divisor(double v, double old) { return watch(keep(v, old)); }
  // A denominator that is no step of its own (its value is used as it is).
  double watch(double v) {
    if constexpr (!kCareful) denominators += v;
    return v;
  }
};

// gammaToZ(gamma) from a previous value of 0.
template <class G>
inline void gammaToZLane(G& l, double gr, double gi, double& r, double& x) {
  const double d = l.divisor(gi * gi + (1 - gr) * (1 - gr), 0);
  r = l.keep(((1 - gr * gr) - gi * gi) / d, 0);
  x = l.keep(2 * gi / d, 0);
}

// zToY(z, previous) (also y to z).
template <class G>
inline void zToYLane(G& l, double r, double x, double prevRe, double prevIm, double& g, double& b) {
  const double m = l.divisor(r * r + x * x, 0);
  g = l.keep(r / m, prevRe);
  b = l.keep(-x / m, prevIm);
}

// zToGamma(z, previous): the previous Gamma is the element's input.
template <class G>
inline void zToGammaLane(G& l, double r, double x, double& gr, double& gi) {
  const double e = l.divisor((1 + r) * (1 + r) + x * x, 0);
  gr = l.keep(((x * x + r * r) - 1) / e, gr);
  gi = l.keep(2 * x / e, gi);
}

// yToGamma(y, previous).
template <class G>
inline void yToGammaLane(G& l, double g, double b, double& gr, double& gi) {
  const double e = l.divisor((1 + g) * (1 + g) + b * b, 0);
  gr = l.keep(-((b * b + g * g) - 1) / e, gr);
  gi = l.keep(-2 * b / e, gi);
}

// Whether every lane's check value is a usable number: x - x is 0 for a
// finite x and NaN otherwise, folded by halves (each fold a vector add).
inline bool allUsable(const double* check) {
  alignas(64) double t[kN];
  for (std::size_t j = 0; j < kN; ++j) t[j] = check[j] - check[j];
  for (std::size_t w = kN / 2; w > 0; w /= 2) {
    for (std::size_t j = 0; j < w; ++j) t[j] += t[j + w];
  }
  return t[0] == 0;
}

// Runs step(l, j, z, gamma) for every lane j with the guard l: z the lane's
// input as a normalised impedance, gamma its nudged input, which the step
// replaces by the element's output. The trusting guard adds its check
// value to check[j].
template <bool kCareful, class Step>
inline void eachLane(GammaBlock& g, double* check, Step&& step) {
  for (std::size_t j = 0; j < kN; ++j) {
    Lane<kCareful> l;
    double gr = nudged(g.re[j]), gi = g.im[j];
    double zr, zi;
    gammaToZLane(l, gr, gi, zr, zi);
    step(l, j, zr, zi, gr, gi);
    g.re[j] = gr;
    g.im[j] = gi;
    if constexpr (!kCareful) check[j] += l.denominators + gr + gi;
  }
}

enum class Lumped { Fixed, C, L };

// seriesSamples: z' = z + dz, kept part by part where usable, then Gamma.
template <bool kCareful, Lumped K>
void seriesBlock(const ElementValues& e, const BlockConditions& c, GammaBlock& g, double* check) {
  const double z0 = c.z0Ohm, value = e.value, t = kT;
  double dr = 0, dxFixed = 0;
  if (e.kind == kKindZ) {
    assignIfFinite(dr, e.value * t / z0);
    assignIfFinite(dxFixed, e.aux0 * t / z0);
  }
  const double* __restrict f = c.fMhz;
  eachLane<kCareful>(g, check, [&](auto& l, std::size_t j, double zr, double zi, double& gr, double& gi) {
    double dx = dxFixed;
    if constexpr (K == Lumped::C) {
      dx = l.keep(-t / (2 * piConst * f[j] * value * 1E-6 * z0), 0);
    }
    if constexpr (K == Lumped::L) dx = l.keep(2 * piConst * f[j] * t * value / z0, 0);
    const double nr = l.keep(zr + dr, zr), ni = l.keep(zi + dx, zi);  // keepUsable
    zToGammaLane(l, nr, ni, gr, gi);
  });
}

// parallelSamples: y' = y + dy, kept part by part where usable, then Gamma.
template <bool kCareful, Lumped K>
void parallelBlock(const ElementValues& e, const BlockConditions& c, GammaBlock& g, double* check) {
  const double z0 = c.z0Ohm, value = e.value, t = kT;
  double dg = 0, dbFixed = 0;
  if (e.kind == kKindZ) parallelImpedanceAdmittance(e, t, z0, dg, dbFixed);
  const double* __restrict f = c.fMhz;
  eachLane<kCareful>(g, check, [&](auto& l, std::size_t j, double zr, double zi, double& gr, double& gi) {
    double yr, yi;
    zToYLane(l, zr, zi, 0, 0, yr, yi);
    double db = dbFixed;
    if constexpr (K == Lumped::C) db = l.keep(2 * t * piConst * f[j] * value * 1E-6 * z0, 0);
    if constexpr (K == Lumped::L) {
      db = l.keep(-t * z0 / (2 * piConst * f[j] * value), 0);
    }
    const double nr = l.keep(yr + dg, yr), ni = l.keep(yi + db, yi);  // keepUsable
    yToGammaLane(l, nr, ni, gr, gi);
  });
}

// transformerSamples: z' = s z with s = (N^2 - 1) t + 1.
template <bool kCareful>
void transformerBlock(const ElementValues& e, GammaBlock& g, double* check) {
  const double n = e.value, t = kT;
  const double s = (n * n - 1) * t + 1;
  eachLane<kCareful>(g, check, [&](auto& l, std::size_t, double zr, double zi, double& gr, double& gi) {
    const double nr = l.keep(s * zr, zr), ni = l.keep(s * zi, zi);  // keepUsable
    zToGammaLane(l, nr, ni, gr, gi);
  });
}

// lineSamples with one sample: le = (length*i)/(N*v), then lineSample.
template <class Trig, bool kCareful, int Conn>
void lineBlock(const ElementValues& e, const BlockConditions& c, GammaBlock& g, double* check) {
  // lineConstants: alpha and zl are the element's, lambda and beta the lane's.
  double alpha = 0, zl = 0;
  assignIfFinite(alpha, e.aux2 / 8.68589);
  assignIfFinite(zl, e.aux0 / c.z0Ohm);
  double le = 0;
  assignIfFinite(le, e.value * kI / (kPoints * e.aux1));
  // lineTanh's frequency-free half: a = 2 alpha le, e^a and e^-a.
  const double a = 2 * alpha * le;
  const double ePlus = std::exp(a), eMinus = std::exp(-a);
  const double coshA = (eMinus + ePlus) / 2, sinhA2 = ePlus - eMinus;
  // The stub's end (lineStartWork, lineSample): gammaToZ of a point just
  // inside Gamma = 1 (open) or -1 (short).
  constexpr bool kOpen = Conn == 1 || Conn == 3;
  const Complex end = gammaToZ(Complex{kOpen ? 1 - 1E-12 : -1 + 1E-12, 0});

  // The calls first: cos and sin of b = 2 beta le per lane.
  alignas(64) double b[kN], cosB[kN], sinB[kN];
  const double* __restrict f = c.fMhz;
  for (std::size_t j = 0; j < kN; ++j) {
    double wavelength = 0, beta = 0;
    assignIfFinite(wavelength, c.lightSpeed / f[j]);
    assignIfFinite(beta, piConst * 2 / wavelength);
    b[j] = 2 * beta * le;
  }
  Trig::cosSin(b, coshA, cosB, sinB);
  // The termination's part of lineInput for a stub (u = zt/zl), the same
  // in every lane.
  const double stubUr = usableOr(end.re / zl, 0), stubUi = usableOr(end.im / zl, 0);
  eachLane<kCareful>(g, check, [&](auto& l, std::size_t j, double zr, double zi, double& gr, double& gi) {
    // lineTanh: D, Tr, Ti from their start values 2, 0, 0.
    const double d = l.divisor(coshA + cosB[j], 2);
    const double tr = l.keep(sinhA2 / (2 * d), 0);
    const double ti = l.keep(sinB[j] / d, 0);
    // lineInput of the termination: the network (in line) or the stub's end.
    const double tRe = Conn == 0 ? zr : end.re, tIm = Conn == 0 ? zi : end.im;
    const double ur = Conn == 0 ? l.keep(tRe / zl, 0) : stubUr;
    const double ui = Conn == 0 ? l.keep(tIm / zl, 0) : stubUi;
    const double nr = l.keep(tr + ur, 0), ni = l.keep(ti + ui, 0);
    const double dr = l.keep(1 + tr * ur - ti * ui, 0), di = l.keep(tr * ui + ti * ur, 0);
    const double dd = l.watch(dr * dr + di * di);
    const double qr = l.keep((dr * nr + di * ni) / dd, 0);
    const double qi = l.keep((dr * ni - nr * di) / dd, 0);
    const double inRe = l.keep(zl * qr, tRe), inIm = l.keep(zl * qi, tIm);
    double outRe, outIm;
    if constexpr (Conn == 0) {
      outRe = l.keep(inRe, zr);
      outIm = l.keep(inIm, zi);
    } else if constexpr (Conn == 1 || Conn == 2) {
      outRe = l.keep(zr + inRe, zr);  // stub in series: z' = z + zs
      outIm = l.keep(zi + inIm, zi);
    } else {
      // stub in parallel: y' = 1/z + 1/zs, z' = 1/y'
      double yr, yi, sr, si;
      zToYLane(l, zr, zi, 0, 0, yr, yi);
      zToYLane(l, inRe, inIm, 0, 0, sr, si);
      const double wr = l.keep(yr + sr, 0), wi = l.keep(yi + si, 0);
      zToYLane(l, wr, wi, zr, zi, outRe, outIm);
    }
    zToGammaLane(l, outRe, outIm, gr, gi);
  });
}

// An element whose tests match more than once (or a case not written out
// above): each lane through the scalar computation.
void scalarBlock(const ElementValues& e, Complex stored, const BlockConditions& c, GammaBlock& g) {
  for (std::size_t j = 0; j < kN; ++j) {
    Complex node = stored;
    elementSamples(e, nudgedInputGamma(Complex{g.re[j], g.im[j]}),
                   EvalConditions{c.fMhz[j], c.z0Ohm, c.lightSpeed}, kPoints,
                   [&](int, Complex gamma) { node = gamma; });
    g.re[j] = node.re;
    g.im[j] = node.im;
  }
}

// The dispatch of one element, as elementSamples makes it.
template <class Trig, bool kCareful>
inline void applyElementBody(const ElementValues& e, Complex stored, const BlockConditions& c, GammaBlock& g,
                             double* check) {
  const bool series = e.connection == kConnSeries, parallel = e.connection == kConnParallel;
  const bool line = e.kind == kKindT, transformer = e.kind == kKindM;
  const int tests = int{series} + int{parallel} + int{line} + int{transformer};
  if (tests == 0) {
    // No computation runs: the node keeps what the model's row holds.
    for (std::size_t j = 0; j < kN; ++j) {
      g.re[j] = stored.re;
      g.im[j] = stored.im;
    }
    return;
  }
  if (tests > 1) return scalarBlock(e, stored, c, g);
  if (series) {
    if (e.kind == kKindC) return seriesBlock<kCareful, Lumped::C>(e, c, g, check);
    if (e.kind == kKindL) return seriesBlock<kCareful, Lumped::L>(e, c, g, check);
    return seriesBlock<kCareful, Lumped::Fixed>(e, c, g, check);
  }
  if (parallel) {
    if (e.kind == kKindC) return parallelBlock<kCareful, Lumped::C>(e, c, g, check);
    if (e.kind == kKindL) return parallelBlock<kCareful, Lumped::L>(e, c, g, check);
    return parallelBlock<kCareful, Lumped::Fixed>(e, c, g, check);
  }
  if (transformer) return transformerBlock<kCareful>(e, g, check);
  switch (lineConnection(e.connection)) {
    case 1:
      return lineBlock<Trig, kCareful, 1>(e, c, g, check);
    case 2:
      return lineBlock<Trig, kCareful, 2>(e, c, g, check);
    case 3:
      return lineBlock<Trig, kCareful, 3>(e, c, g, check);
    case 4:
      return lineBlock<Trig, kCareful, 4>(e, c, g, check);
    default:
      return lineBlock<Trig, kCareful, 0>(e, c, g, check);
  }
}

// Elements e[0..n) in turn over the block, with the nodes they leave where
// none of their tests matches. First all with the trusting guard; if any
// lane's check fails, all again from the start with the careful one.
template <class Trig>
inline void chainBody(const ElementValues* e, const Complex* stored, std::size_t n, const BlockConditions& c,
                      GammaBlock& g) {
  const GammaBlock start = g;
  alignas(64) double check[kN] = {};
  for (std::size_t k = 0; k < n; ++k) applyElementBody<Trig, false>(e[k], stored[k], c, g, check);
  if (allUsable(check)) return;
  g = start;
  for (std::size_t k = 0; k < n; ++k) applyElementBody<Trig, true>(e[k], stored[k], c, g, check);
}

// The start point of every lane: startPointAtF0 at the lane's frequency
// from `s`, or `fixed` where the start point does not follow f0. The
// impedance and admittance forms (zsMode 2..5) run lane by lane with the
// trusting guard: the second value (X, or the reactance of C or L; B, or
// the susceptance), the part normalised, Gamma by the plain form. Where
// every one of those and the plain form's sums is finite, the scalar code
// takes the same steps (no normalisation overflows, the plain form fits)
// and the block has its bits; otherwise, and for the load table, each lane
// runs the scalar code.
template <bool kImpedance>
inline bool startFormLanes(const StartPoint& s, double z0, const double* __restrict f, GammaBlock& g) {
  alignas(64) double check[kN];
  const double v1 = s.value1, v2 = s.value2;
  const char unit = s.unit;
  for (std::size_t j = 0; j < kN; ++j) {
    double part = kImpedance ? s.reactance : s.susceptance;
    double re, im, sum;
    if constexpr (kImpedance) {
      if (unit == 'X') part = v2;
      if (unit == 'C') part = -1 / (2 * piConst * f[j] * v2 * 1E-6);
      if (unit == 'L') part = 2 * piConst * f[j] * v2;
      const double r = v1 / z0, x = part / z0;
      const double d = (1 + r) * (1 + r) + x * x, m = r * r + x * x;
      re = (r * r + x * x - 1) / d;
      im = 2 * x / d;
      sum = part + r + x + d + m;
    } else {
      if (unit == 'B') part = v2;
      if (unit == 'C') part = 2 * piConst * f[j] * v2 * 1E-6;
      if (unit == 'L') part = -1 / (2 * piConst * f[j] * v2);
      const double gn = v1 * z0, b = part * z0;
      const double d = (1 + gn) * (1 + gn) + b * b, m = gn * gn + b * b;
      re = (1 - gn * gn - b * b) / d;
      im = -2 * b / d;
      sum = part + gn + b + d + m;
    }
    g.re[j] = re;
    g.im[j] = im;
    check[j] = sum + re + im;
  }
  return allUsable(check);
}

inline void startBody(const StartPoint& s, Complex fixed, double z0, const double* f, GammaBlock& g) {
  const bool impedance = s.mode == 2 || s.mode == 3, admittance = s.mode == 4 || s.mode == 5;
  if (impedance && startFormLanes<true>(s, z0, f, g)) return;
  if (admittance && startFormLanes<false>(s, z0, f, g)) return;
  for (std::size_t j = 0; j < kN; ++j) {
    StartPoint start = s;
    const Complex p = startPointAtF0(start, f[j], z0) ? start.gamma : fixed;
    g.re[j] = p.re;
    g.im[j] = p.im;
  }
}

}  // namespace

}  // namespace vtr
