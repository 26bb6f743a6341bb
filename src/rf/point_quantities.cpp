// The quantities of a reflection coefficient.
#include "rf/point_quantities.h"

#include <cmath>

#include "core/error_policy.h"
#include "rf/engine_constants.h"

namespace vtr {

namespace {
// Stand-ins for infinite values; the readouts print them as they are.
constexpr double kOpenCircuitR = 1e23;
constexpr double kInfinite = 9.99999e24;
constexpr double kInfiniteC = 9.9999999e22;
// Stands for zero where a later division needs a non-zero value.
constexpr double kNearZero = 9.99999e-24;
}  // namespace

PointQuantities computeQuantities(const PointQuantities& previous, double gammaRe, double gammaIm,
                                  double z0Ohm, double f0Mhz) {
  // Every assignment goes through assignIfFinite: a failing step (a division
  // by zero the steps below do not guard) keeps the previous point's value.
  PointQuantities q = previous;
  const double u = gammaRe, v = gammaIm, z0 = z0Ohm;

  // 1. Z = Z0 (1 + G) / (1 - G):  r = Z0 (1 - |G|^2) / d,  x = 2 Z0 v / d,
  //    d = |1 - G|^2. At G = 1 (open circuit) d = 0: r stands for infinity.
  double d = (1 - u) * (1 - u) + v * v;
  if (d == 0) {
    d = kNearZero;
    q.r = kOpenCircuitR;
    q.x = 0;
  } else if (isUsable(d)) {
    assignIfFinite(q.r, z0 * (1 - (u * u + v * v)) / d);
    assignIfFinite(q.x, 2 * z0 * v / d);
  }

  // 2. Y = 1 / Z:  g = r / m,  b = -x / m,  m = r^2 + x^2. A short circuit
  //    (m = 0) gets near-zero stand-ins so that b/g and 1/g can be formed.
  const double m = q.r * q.r + q.x * q.x;
  if (m != 0) {
    assignIfFinite(q.g, q.r / m);
    assignIfFinite(q.b, -q.x / m);
  } else {
    q.g = kNearZero;
    q.b = kNearZero;
  }

  // 3. Q = |b / g| (fails for a purely reactive point, g = 0).
  assignIfFinite(q.q, std::fabs(q.b / q.g));

  // 4. |G| and SWR = (1 + |G|) / (1 - |G|); on the rim SWR stands for infinity.
  assignIfFinite(q.gammaMag, std::sqrt(u * u + v * v));
  if (q.gammaMag != 1) {
    assignIfFinite(q.swr, (1 + q.gammaMag) / (1 - q.gammaMag));
  } else {
    q.swr = kInfinite;
  }

  // 5. Angle of G in 0..360 degrees from the first-quadrant angle a; later
  //    matches override earlier ones (G = 0 reads 0, -j reads 270).
  double a = 90;
  if (std::fabs(u) > 0) a = std::atan(std::fabs(v) / std::fabs(u)) * kRadToDeg;
  if (u >= 0 && v >= 0) assignIfFinite(q.phaseDeg, a);
  if (u < 0 && v >= 0) assignIfFinite(q.phaseDeg, 180 - a);
  if (u <= 0 && v <= 0) assignIfFinite(q.phaseDeg, a + 180);
  if (u > 0 && v < 0) assignIfFinite(q.phaseDeg, 360 - a);
  if (u == 0 && v == 0) q.phaseDeg = 0;

  // 6. Parallel equivalent: rp = 1 / g, xp = -1 / b (infinite for b = 0).
  assignIfFinite(q.rp, 1 / q.g);
  if (q.b != 0) {
    assignIfFinite(q.xp, -1 / q.b);
  } else {
    q.xp = kInfinite;
  }

  // 7. |Z|.
  assignIfFinite(q.zMag, std::sqrt(q.x * q.x + q.r * q.r));

  // 8. omega = 2 pi f0 (in 1e6 rad/s, f0 in MHz).
  assignIfFinite(q.omega, f0Mhz * (2 * piConst));

  // 9. Inductances in uH: L = X / omega.
  assignIfFinite(q.lp, q.xp / q.omega);
  assignIfFinite(q.ls, q.x / q.omega);

  // 10. Capacitances in pF: C = -1e6 / (X omega); X = 0 stands for infinity.
  if (q.xp != 0) {
    assignIfFinite(q.cp, -1000000 / (q.xp * q.omega));
  } else {
    q.cp = kInfiniteC;
  }
  if (q.x != 0) {
    assignIfFinite(q.cs, -1000000 / (q.x * q.omega));
  } else {
    q.cs = kInfiniteC;
  }
  return q;
}

}  // namespace vtr
