// Tolerance copies of the network for the MonteCarlo run.
#include "analysis/tolerance_draw.h"

#include <algorithm>

#include "analysis/uniform_random.h"
#include "core/error_policy.h"

namespace vtr {

namespace {

// value · (2(u − 0.5)·tol + 1), u a fresh draw; a product that is not finite
// leaves value as it was.
void vary(double& value, double tolPercent, std::uint64_t& rngState) {
  const double u = nextUniform(rngState);
  const double tol = tolPercent / 100;
  assignIfFinite(value, ((2 * (u - 0.5)) * tol + 1) * value);
}

}  // namespace

void drawElementCopy(ElementValues& e, const ElementValues& nominal, const Tolerances& tol,
                     std::uint64_t& rngState) {
  double v = nominal.value;
  double w = nominal.aux0;
  const double kind = nominal.kind;
  if (kind == kKindZ) {
    vary(v, tol.z, rngState);
    vary(w, tol.z, rngState);
  } else if (kind == kKindC) {
    vary(v, tol.c, rngState);
  } else if (kind == kKindL) {
    vary(v, tol.l, rngState);
  } else if (kind == kKindM) {
    vary(v, tol.n, rngState);
  } else if (kind == kKindT) {
    vary(v, tol.tlen, rngState);
    vary(w, tol.tz, rngState);
  }
  e.value = v;
  e.aux0 = w;
}

void drawToleranceCopy(NetworkFields& net, const NetworkFields& nominal, const Tolerances& tol,
                       std::uint64_t& rngState) {
  const int count = std::clamp(toWhole(net.elemCount, 0, 8).value_or(0), 0, 8);
  for (int k = 1; k <= count; ++k) {
    const auto row = static_cast<std::size_t>(k);
    ElementValues e = elementValues(nominal, k);
    drawElementCopy(e, e, tol, rngState);
    net.elemData[row][1] = e.value;
    net.elemAux[row][0] = e.aux0;
  }
}

}  // namespace vtr
