// The Bode-Fano bound of a parallel RC or a series RL load.
#include "rf/bode_fano_bound.h"
#include "rf/engine_constants.h"

#include <cmath>
#include <numbers>

namespace vtr {

std::optional<double> bodeFanoGamma(const LoadModel& m, double f1Mhz, double f2Mhz) {
  if (!(f2Mhz > f1Mhz) || !(m.rOhm > 0)) return std::nullopt;
  const double dw = 2 * piConst * (f2Mhz - f1Mhz) * 1e6;  // rad/s
  double exponent = 0;
  if (m.parallel && m.cPf && !m.lUh) {
    exponent = std::numbers::pi / (dw * m.rOhm * *m.cPf * 1e-12);
  } else if (!m.parallel && m.lUh && !m.cPf) {
    exponent = std::numbers::pi * m.rOhm / (dw * *m.lUh * 1e-6);
  } else {
    return std::nullopt;
  }
  return std::exp(-exponent);
}

}  // namespace vtr
