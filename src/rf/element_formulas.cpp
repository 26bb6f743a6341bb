// Lumped elements and the ideal transformer. Products and quotients are
// formed in the order the formulas are written, so results match the
// program's arithmetic to the last bit.
#include "rf/element_formulas.h"

#include "core/error_policy.h"
#include "rf/element_kinds.h"
#include "rf/element_samples.h"
#include "rf/engine_constants.h"
#include "rf/normalised_conversions.h"

namespace vtr {

Complex seriesSample(const ElementValues& e, Complex z, double t, double f0Mhz, double z0Ohm) {
  double dr = 0, dx = 0;
  if (e.kind == kKindZ) {
    // dr = R*t/Z0, dx = X*t/Z0
    assignIfFinite(dr, e.value * t / z0Ohm);
    assignIfFinite(dx, e.aux0 * t / z0Ohm);
  }
  if (e.kind == kKindC) {
    // dx = -t/(2*pi*f0*C*1E-6*Z0): -1/(omega*C) normalised
    assignIfFinite(dx, -t / (2 * piConst * f0Mhz * e.value * 1E-6 * z0Ohm));
  }
  if (e.kind == kKindL) {
    // dx = 2*pi*f0*t*L/Z0: omega*L normalised
    assignIfFinite(dx, 2 * piConst * f0Mhz * t * e.value / z0Ohm);
  }
  return Complex{z.re + dr, z.im + dx};
}

void parallelImpedanceAdmittance(const ElementValues& e, double t, double z0Ohm, double& dg, double& db) {
  // Admittance of R + jX in siemens. A zero part is replaced by 1E-35, so
  // R = X = 0 adds a negligible admittance instead of a short circuit.
  const double r = e.value, x = e.aux0;
  double s = 0, g = 0, b = 0;
  assignIfFinite(s, r * r + x * x);
  if (r != 0) {
    assignIfFinite(g, r / s);
  } else {
    g = 1E-35;
  }
  if (x != 0) {
    assignIfFinite(b, -x / s);
  } else {
    b = 1E-35;
  }
  // dg = Z0*t*G, db = Z0*t*B
  assignIfFinite(dg, z0Ohm * t * g);
  assignIfFinite(db, z0Ohm * t * b);
}

Complex parallelSample(const ElementValues& e, Complex y, double t, double f0Mhz, double z0Ohm) {
  double dg = 0, db = 0;
  if (e.kind == kKindZ) parallelImpedanceAdmittance(e, t, z0Ohm, dg, db);
  if (e.kind == kKindC) {
    // db = 2*t*pi*f0*C*1E-6*Z0: omega*C normalised
    assignIfFinite(db, 2 * t * piConst * f0Mhz * e.value * 1E-6 * z0Ohm);
  }
  if (e.kind == kKindL) {
    // db = -t*Z0/(2*pi*f0*L): -1/(omega*L) normalised
    assignIfFinite(db, -t * z0Ohm / (2 * piConst * f0Mhz * e.value));
  }
  return Complex{y.re + dg, y.im + db};
}

Complex transformerSample(double turnsRatio, Complex z, double t) {
  // s = (N^2 - 1)*t + 1 runs from 1 at t = 0 to N^2 at t = 1
  const double s = (turnsRatio * turnsRatio - 1) * t + 1;
  return Complex{s * z.re, s * z.im};
}

Complex keepUsable(Complex candidate, Complex previous) {
  assignIfFinite(previous.re, candidate.re);
  assignIfFinite(previous.im, candidate.im);
  return previous;
}

}  // namespace vtr
