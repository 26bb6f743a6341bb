// The Bode-Fano bound of a load of R with one L or one C.
#include "rf/bode_fano_bound.h"
#include "rf/engine_constants.h"

#include <cmath>
#include <numbers>

namespace vtr {

std::optional<double> bodeFanoGamma(const LoadModel& m, double f1Mhz, double f2Mhz) {
  if (!(f2Mhz > f1Mhz) || !(f1Mhz > 0) || !(m.rOhm > 0) || m.lUh.has_value() == m.cPf.has_value())
    return std::nullopt;
  const double w1 = 2 * piConst * f1Mhz * 1e6, w2 = 2 * piConst * f2Mhz * 1e6;  // rad/s
  // dw as 2 pi' (F2 - F1): the same bits as w2 - w1 would round to others.
  const double dw = 2 * piConst * (f2Mhz - f1Mhz) * 1e6, dInverse = 1 / w1 - 1 / w2;
  const double r = m.rOhm;
  double exponent = 0;
  if (m.cPf) {
    const double c = *m.cPf * 1e-12;
    if (!(c > 0)) return std::nullopt;
    exponent = m.parallel ? std::numbers::pi / (dw * r * c) : std::numbers::pi * r * c / dInverse;
  } else {
    const double l = *m.lUh * 1e-6;
    if (!(l > 0)) return std::nullopt;
    exponent = m.parallel ? std::numbers::pi * l / (r * dInverse) : std::numbers::pi * r / (dw * l);
  }
  return std::exp(-exponent);
}

}  // namespace vtr
