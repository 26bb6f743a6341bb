// The steps every element formula is written in. Each step of the scalar
// code is one assignIfFinite; a formula written here takes a guard `g` and
// writes that step as g.keep(value, old), so the scalar sample loops and the
// block kernels run the same source, operation for operation. The careful
// guard is the error policy itself (the scalar code's); the trusting one
// (the block kernels' first pass) takes each value as it comes and adds up
// the denominators for the block's check.
//
// A formula instantiated for a guard of one file stays in that file: the
// block kernels are compiled with other floating-point options (the fast
// file with reciprocal division), so they pass a guard whose Tag is a type
// of their own file, and the templates made from it have internal linkage.
// No formula is a plain inline function for that reason.
#pragma once

#include <cmath>
#include <limits>

namespace vtr {

// v where it is a usable number (finite), otherwise old: assignIfFinite as a
// select. |NaN| <= max is false, as is |inf| <= max.
inline double usableOr(double v, double old) {
  return std::fabs(v) <= std::numeric_limits<double>::max() ? v : old;
}

// The quotients of one denominator d, as a guard forms them: n/d for each
// (every quotient rounded on its own, the scalar code's bits), or, for the
// fast evaluation's reciprocal guard, n times 1/d formed once.
struct Quotients {
  double d;
  double operator()(double n) const { return n / d; }
};
struct ReciprocalQuotients {
  double r;
  double operator()(double n) const { return n * r; }
};

template <bool kCareful, class Tag = void>
struct Lane {
  Quotients by(double d) const { return Quotients{d}; }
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

// The scalar code's guard (only the scalar files instantiate formulas with it).
using Careful = Lane<true>;

// The fast evaluation's guard (chain_block_fast.cpp): trusting, and
// dividing by a reciprocal.
template <class Tag>
struct ReciprocalLane : Lane<false, Tag> {
  ReciprocalQuotients by(double d) const { return ReciprocalQuotients{1 / d}; }
};

// gammaToZ(gamma) from a previous value of 0.
template <class G>
inline void gammaToZLane(G& l, double gr, double gi, double& r, double& x) {
  const double d = l.divisor(gi * gi + (1 - gr) * (1 - gr), 0);
  const auto q = l.by(d);
  r = l.keep(q((1 - gr * gr) - gi * gi), 0);
  x = l.keep(q(2 * gi), 0);
}

// zToY(z, previous) (also y to z).
template <class G>
inline void zToYLane(G& l, double r, double x, double prevRe, double prevIm, double& g, double& b) {
  const double m = l.divisor(r * r + x * x, 0);
  const auto q = l.by(m);
  g = l.keep(q(r), prevRe);
  b = l.keep(q(-x), prevIm);
}

// zToGamma(z, previous): the previous Gamma is the element's input.
template <class G>
inline void zToGammaLane(G& l, double r, double x, double& gr, double& gi) {
  const double e = l.divisor((1 + r) * (1 + r) + x * x, 0);
  const auto q = l.by(e);
  gr = l.keep(q((x * x + r * r) - 1), gr);
  gi = l.keep(q(2 * x), gi);
}

// yToGamma(y, previous).
template <class G>
inline void yToGammaLane(G& l, double g, double b, double& gr, double& gi) {
  const double e = l.divisor((1 + g) * (1 + g) + b * b, 0);
  const auto q = l.by(e);
  gr = l.keep(q(-((b * b + g * g) - 1)), gr);
  gi = l.keep(q(-2 * b), gi);
}

}  // namespace vtr
