// State of the complex-number calculator's working values.
#pragma once

#include "core/state_types.h"

namespace vtr {

struct CalculatorFields {
  template <class V>
  void visitFields(V&& /*v*/) {}
};

}  // namespace vtr
