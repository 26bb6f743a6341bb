// The impedance R + jX: its scalar step in parallel and its short text.
#include "rf/elements/impedance.h"

#include <cmath>

#include "core/c_number_text.h"

namespace vtr {

Complex Impedance::parallelOnce(const ElementValues& e, double t, double z0Ohm) {
  Careful g;
  return parallelStep(g, e, t, 0, z0Ohm);
}

std::string impedanceShortText(const ElementKind& kind, const ElementValues& e) {
  std::string text = std::string(1, kind.letter) + " " + generalText(e.value, 4);
  text += (e.aux0 < 0 ? "-j" : "+j") + generalText(std::fabs(e.aux0), 4);
  return text + " " + std::string(kind.unit);
}

}  // namespace vtr
