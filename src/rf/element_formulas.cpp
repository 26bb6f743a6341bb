// The scalar code's series and parallel formulas: the step of the element's
// kind (each written once in its file) under the careful guard.
#include "rf/element_formulas.h"

#include "core/error_policy.h"
#include "rf/elements/registry.h"
#include "rf/sample_loop.h"

namespace vtr {

Complex seriesSample(const ElementValues& e, Complex z, double t, double f0Mhz, double z0Ohm) {
  Careful g;
  Complex d{0, 0};
  visitLumpedKind(e.kind, [&](auto kind) { d = decltype(kind)::seriesStep(g, e, t, f0Mhz, z0Ohm); });
  return Complex{z.re + d.re, z.im + d.im};
}

Complex parallelSample(const ElementValues& e, Complex y, double t, double f0Mhz, double z0Ohm) {
  Careful g;
  Complex d{0, 0};
  visitLumpedKind(e.kind, [&](auto kind) { d = decltype(kind)::parallelStep(g, e, t, f0Mhz, z0Ohm); });
  return Complex{y.re + d.re, y.im + d.im};
}

Complex keepUsable(Complex candidate, Complex previous) {
  assignIfFinite(previous.re, candidate.re);
  assignIfFinite(previous.im, candidate.im);
  return previous;
}

}  // namespace vtr
