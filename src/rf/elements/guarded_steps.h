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

template <bool kCareful, class Tag = void>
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

// The scalar code's guard (only the scalar files instantiate formulas with it).
using Careful = Lane<true>;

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

}  // namespace vtr
