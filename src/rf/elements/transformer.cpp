// The ideal transformer: its formula for the scalar code and its short text.
#include "rf/elements/transformer.h"

#include "core/c_number_text.h"

namespace vtr {

Complex transformerSample(double turnsRatio, Complex z, double t) {
  Lane<false> asItComes;  // keepUsable in the sample loop keeps the usable parts
  const double s = Transformer::scale(asItComes, turnsRatio, t);
  return Transformer::scaled(asItComes, s, z, z);
}

std::string transformerShortText(const ElementKind& kind, const ElementValues& e) {
  return std::string(1, kind.letter) + " N=" + generalText(e.value, 4);
}

}  // namespace vtr
