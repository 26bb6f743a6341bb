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

}  // namespace vtr
