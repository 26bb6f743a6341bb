// Lumped elements (Z, L, C in series or in parallel) and the ideal
// transformer: the per-sample formulas as pure functions on complex values.
#pragma once

#include "core/state_types.h"

namespace vtr {

// One row of the element table, as the formulas read it.
struct ElementValues {
  double kind = 0;        // character code: Z, L, C, T or M
  double value = 0;       // R ohm, L uH, C pF, length m, or turns ratio
  double connection = 0;  // S, P, "0".."4" or blank
  double aux0 = 0;        // Z: X ohm; T: line impedance ohm
  double aux1 = 0;        // T: velocity factor
  double aux2 = 0;        // T: attenuation dB/m
};

// Series element: z' = z + dz for the fraction t of the element.
//   Z: dr = R*t/Z0, dx = X*t/Z0;  C: dx = -t/(2*pi*f0*C*1E-6*Z0);
//   L: dx = 2*pi*f0*t*L/Z0.  A term that fails (C = 0, f0 = 0) stays 0.
Complex seriesSample(const ElementValues& e, Complex z, double t, double f0Mhz, double z0Ohm);

// Parallel element: y' = y + dy for the fraction t of the element.
//   Z: G = R/(R^2+X^2) (1E-35 if R = 0), B = -X/(R^2+X^2) (1E-35 if X = 0),
//      dg = Z0*t*G, db = Z0*t*B;  C: db = 2*t*pi*f0*C*1E-6*Z0;
//   L: db = -t*Z0/(2*pi*f0*L).  A term that fails (L = 0, f0 = 0) stays 0.
Complex parallelSample(const ElementValues& e, Complex y, double t, double f0Mhz, double z0Ohm);
// The Z part of it: dg, db (normalised) of a parallel R + jX, set where usable.
void parallelImpedanceAdmittance(const ElementValues& e, double t, double z0Ohm, double& dg, double& db);

// Ideal transformer of ratio N: s = (N^2 - 1)*t + 1, z' = s*r + j*s*x
// (the impedance is multiplied by N^2 at t = 1).
Complex transformerSample(double turnsRatio, Complex z, double t);

}  // namespace vtr
