// Conversions, the input nudge and the Q penalty term. Products and
// quotients are formed in the order the formulas are written, so results
// match the program's arithmetic to the last bit.
#include "rf/normalised_conversions.h"

#include "core/error_policy.h"

namespace vtr {

// [SECTION] Conversions

Complex gammaToZ(Complex gamma, Complex previous) {
  const double gr = gamma.re, gi = gamma.im;
  double d = 0;
  assignIfFinite(d, gi * gi + (1 - gr) * (1 - gr));
  assignIfFinite(previous.re, ((1 - gr * gr) - gi * gi) / d);
  assignIfFinite(previous.im, 2 * gi / d);
  return previous;
}

Complex zToY(Complex z, Complex previous) {
  const double r = z.re, x = z.im;
  double m = 0;
  assignIfFinite(m, r * r + x * x);
  assignIfFinite(previous.re, r / m);
  assignIfFinite(previous.im, -x / m);
  return previous;
}

Complex zToGamma(Complex z, Complex previous) {
  const double r = z.re, x = z.im;
  double e = 0;
  assignIfFinite(e, (1 + r) * (1 + r) + x * x);
  assignIfFinite(previous.re, ((x * x + r * r) - 1) / e);
  assignIfFinite(previous.im, 2 * x / e);
  return previous;
}

Complex yToGamma(Complex y, Complex previous) {
  const double g = y.re, b = y.im;
  double e = 0;
  assignIfFinite(e, (1 + g) * (1 + g) + b * b);
  assignIfFinite(previous.re, -((b * b + g * g) - 1) / e);
  assignIfFinite(previous.im, -2 * b / e);
  return previous;
}

// [SECTION] Q penalty

double qPenaltyTerm(Complex gamma, double z0Ohm, double qWeight, double previous) {
  const double gr = gamma.re, gi = gamma.im;
  double d = 0;
  assignIfFinite(d, (1 - gr) * (1 - gr) + gi * gi);
  // Node impedance R + jX in ohm; at Gamma = 1 (open) R stands for infinity.
  double r = 0, x = 0;
  if (d == 0) {
    r = 1E+23;
    x = 0;
  } else {
    assignIfFinite(r, (1 - (gi * gi + gr * gr)) * z0Ohm / d);
    assignIfFinite(x, 2 * z0Ohm * gi / d);
  }
  // Admittance G + jB; at a zero impedance both stand for zero.
  double s = 0;
  assignIfFinite(s, r * r + x * x);
  double g = 0, b = 0;
  if (s != 0) {
    assignIfFinite(g, r / s);
    assignIfFinite(b, -x / s);
  } else {
    g = 9.99999E-24;
    b = 9.99999E-24;
  }
  // (B/G)^2 * qWeight, that is Q^2 weighted; fails when G = 0 (R = 0 on the rim)
  const double q = b / g;
  assignIfFinite(previous, q * q * qWeight);
  return previous;
}

Complex nudgedInputGamma(Complex node) {
  if (node.re == 1) node.re = 1 - 1E-12;
  if (node.re == -1) node.re = -1 + 1E-12;
  return node;
}

}  // namespace vtr
