// Tolerance copies of the network for the MonteCarlo run.
#include "rf/tolerance_draw.h"

#include <algorithm>

#include "core/error_policy.h"
#include "rf/element_kinds.h"
#include "rf/uniform_random.h"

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
  if (const ElementKind* kind = elementKindOf(nominal.kind)) {
    if (kind->valueTolerance) vary(v, tol.*kind->valueTolerance, rngState);
    if (kind->aux0Tolerance) vary(w, tol.*kind->aux0Tolerance, rngState);
  }
  e.value = v;
  e.aux0 = w;
}

}  // namespace vtr
