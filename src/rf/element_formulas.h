// The per-sample formulas of the scalar code as pure functions on complex
// values: the lumped kinds (Z, L, C) in series or in parallel, and the
// ideal transformer. Each kind's step is written in its file under
// rf/elements/; these run it under the careful guard.
#pragma once

#include "core/state_types.h"
#include "rf/elements/element_kind.h"

namespace vtr {

// Series element: z' = z + dz for the fraction t of the element.
//   Z: dr = R*t/Z0, dx = X*t/Z0;  C: dx = -t/(2*pi*f0*C*1E-6*Z0);
//   L: dx = 2*pi*f0*t*L/Z0.  A term that fails (C = 0, f0 = 0) stays 0,
//   as do both for a kind with no series step.
Complex seriesSample(const ElementValues& e, Complex z, double t, double f0Mhz, double z0Ohm);

// Parallel element: y' = y + dy for the fraction t of the element.
//   Z: G = R/(R^2+X^2) (1E-35 if R = 0), B = -X/(R^2+X^2) (1E-35 if X = 0),
//      dg = Z0*t*G, db = Z0*t*B;  C: db = 2*t*pi*f0*C*1E-6*Z0;
//   L: db = -t*Z0/(2*pi*f0*L).  A term that fails (L = 0, f0 = 0) stays 0.
Complex parallelSample(const ElementValues& e, Complex y, double t, double f0Mhz, double z0Ohm);

// Ideal transformer of ratio N: s = (N^2 - 1)*t + 1, z' = s*r + j*s*x
// (the impedance is multiplied by N^2 at t = 1).
Complex transformerSample(double turnsRatio, Complex z, double t);

}  // namespace vtr
