// The element kernels of the block evaluation (chain_block.h), included by
// the two files that compile them: chain_block.cpp with the program's own
// sin and cos and no contraction (the exact evaluation), and
// chain_block_fast.cpp with vector sin and cos and fused multiply-add (the
// fast one). `Trig` gives cos and sin of a block of arguments, where
// coshA + cos b is a line's D (the fast one takes the scalar functions
// where D nearly cancels, as a last bit of cos b then decides Gamma):
//   static void cosSin(const double* b, double coshA, double* cosB, double* sinB);
// Each element's block form is its kind's (rf/elements/): the scalar
// computation of its sample loop with one point per arc (t = i/N = 1), lane
// by lane, from the same formulas, which take the guard that these lanes
// pass. Everything here has internal linkage: each including file has its
// own.
#pragma once

#include <cmath>
#include <limits>

#include "core/error_policy.h"
#include "rf/chain_block.h"
#include "rf/element_samples.h"
#include "rf/elements/guarded_steps.h"
#include "rf/elements/registry.h"
#include "rf/engine_constants.h"
#include "rf/normalised_conversions.h"
#include "rf/start_point.h"

namespace vtr {

namespace {

constexpr std::size_t kN = kChainBlock;

// nudgedInputGamma: a real part of exactly +1 or -1 moved 1E-12 inwards.
inline double nudged(double re) {
  re = re == 1 ? 1 - 1E-12 : re;
  return re == -1 ? -1 + 1E-12 : re;
}

// The guard of one lane's steps (each step is one assignIfFinite of the
// scalar code; guarded_steps.h). The careful guard is the error policy
// itself: each step's value where it is usable, its old value otherwise.
// The trusting guard takes every value as it comes and adds up the steps
// that divide later ones; the block then checks that sum and the outputs.
// If all are finite, no step failed, for a step's value that is not finite
// reaches an output through sums, differences, products and numerators and
// is lost only as a denominator (x/inf = 0): the trusting result is then the
// careful one to the last bit, at about half the instructions (a select is
// three). The checks of a block are added up over the whole chain and
// looked at once; where one fails, the chain is computed again with the
// careful guard. The tag keeps every formula made for these guards in the
// including file, with its floating-point options.
struct ThisFile {};
// One point per arc.
constexpr double kOnePoint = 1;
template <bool kCareful>
using BlockLane = Lane<kCareful, ThisFile>;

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

// What the kinds' block forms (rf/elements/) are run with: the guard for
// what is formed once per element, the lane loop, the sample fraction of
// one point per arc and cos and sin of `Trig`.
template <class Trig, bool kCareful>
struct Kernel {
  using Once = BlockLane<true>;
  // t = i/N with i = N = 1.
  static constexpr double kI = kOnePoint, kPoints = kOnePoint;
  static constexpr double kT = kI / kPoints;

  // Runs step(l, j, z, gamma) for every lane j with the lane guard l: z the
  // lane's input as a normalised impedance, gamma its nudged input, which
  // the step replaces by the element's output. The trusting guard adds its
  // check value to check[j].
  template <class Step>
  static void eachLane(GammaBlock& g, double* check, Step&& step) {
    for (std::size_t j = 0; j < kN; ++j) {
      BlockLane<kCareful> l;
      double gr = nudged(g.re[j]), gi = g.im[j];
      double zr, zi;
      gammaToZLane(l, gr, gi, zr, zi);
      step(l, j, zr, zi, gr, gi);
      g.re[j] = gr;
      g.im[j] = gi;
      if constexpr (!kCareful) check[j] += l.denominators + gr + gi;
    }
  }
  static void cosSin(const double* b, double coshA, double* cosB, double* sinB) {
    Trig::cosSin(b, coshA, cosB, sinB);
  }
};

// An element whose tests match more than once: each lane through the
// scalar computation.
void scalarBlock(const ElementValues& e, Complex stored, const BlockConditions& c, GammaBlock& g) {
  for (std::size_t j = 0; j < kN; ++j) {
    Complex node = stored;
    elementSamples(e, nudgedInputGamma(Complex{g.re[j], g.im[j]}),
                   EvalConditions{c.fMhz[j], c.z0Ohm, c.lightSpeed}, kOnePoint,
                   [&](int, Complex gamma) { node = gamma; });
    g.re[j] = node.re;
    g.im[j] = node.im;
  }
}

// The dispatch of one element, as elementSamples makes it: the same tests,
// and where exactly one matches, its block form.
template <class Trig, bool kCareful>
inline void applyElementBody(const ElementValues& e, Complex stored, const BlockConditions& c, GammaBlock& g,
                             double* check) {
  using K = Kernel<Trig, kCareful>;
  const ElementTests tests = elementTests(e);
  if (tests.matching() == 0) {
    // No computation runs: the node keeps what the model's row holds.
    for (std::size_t j = 0; j < kN; ++j) {
      g.re[j] = stored.re;
      g.im[j] = stored.im;
    }
    return;
  }
  if (tests.matching() > 1) return scalarBlock(e, stored, c, g);
  if (tests.series) {
    return visitLumpedKind(e.kind, [&](auto kind) { seriesBlock<decltype(kind), K>(e, c, g, check); });
  }
  if (tests.parallel) {
    return visitLumpedKind(e.kind, [&](auto kind) { parallelBlock<decltype(kind), K>(e, c, g, check); });
  }
  visitElementKind(e.kind, [&](auto kind) {
    if constexpr (decltype(kind)::kOwnPath) decltype(kind)::template block<K>(e, c, g, check);
  });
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
