// The lossy inductor and capacitor: their short text.
#include "rf/elements/lossy_reactor.h"

#include "core/c_number_text.h"

namespace vtr {

std::string lossyReactorShortText(const ElementKind& kind, const ElementValues& e) {
  const char lossless =
      kind.letter == LossyInductor::kRow.letter ? Inductor::kRow.letter : Capacitor::kRow.letter;
  return std::string(1, lossless) + " " + generalText(e.value, 4) + " " + std::string(kind.unit) + " " +
         generalText(e.aux0, 4) + " ohm";
}

}  // namespace vtr
