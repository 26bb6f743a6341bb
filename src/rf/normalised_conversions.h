// The conversions between reflection coefficient and normalised impedance
// or admittance that every element computation runs, the input nudge of an
// element, and the Q penalty of a node read by the automatic tuning.
#pragma once

#include "core/state_types.h"

namespace vtr {

// Largest number of points per arc (the setting's upper bound; arcPixels
// keeps rows 2p and 2p+1 for each point p).
inline constexpr int kMaxArcPoints = 100;

// --- conversions (normalised to Z0) ---
// Each result part is one computation: where it fails (a division by zero,
// an overflow) that part keeps its value from `previous`.

// Gamma to z:  d = Gi^2 + (1 - Gr)^2;  r = ((1 - Gr^2) - Gi^2)/d;  x = 2*Gi/d.
Complex gammaToZ(Complex gamma, Complex previous = {});
// z to y and y to z (the same rule):  g = r/(r^2 + x^2);  b = -x/(r^2 + x^2).
Complex zToY(Complex z, Complex previous = {});
// z to Gamma:  e = (1 + r)^2 + x^2;  Gr = ((x^2 + r^2) - 1)/e;  Gi = 2*x/e.
Complex zToGamma(Complex z, Complex previous = {});
// y to Gamma:  e = (1 + g)^2 + b^2;  Gr = -((b^2 + g^2) - 1)/e;  Gi = -2*b/e.
Complex yToGamma(Complex y, Complex previous = {});

// Q penalty term of one node, (B/G)^2 * qWeight, from the node's Gamma in a
// Z0 system. A term that cannot be formed (G = 0 on the rim of the chart)
// leaves `previous`, the term of the node before.
double qPenaltyTerm(Complex gamma, double z0Ohm, double qWeight, double previous);

// The input Gamma of an element from the node before it: a real part of
// exactly +1 or -1 is moved 1E-12 inwards (keeps the open and the short
// circuit off the singular points of the conversions).
Complex nudgedInputGamma(Complex node);

}  // namespace vtr
