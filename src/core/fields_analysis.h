// State of automatic tuning, MonteCarlo simulation and frequency sweep.
#pragma once

#include "core/state_types.h"

namespace vtr {

struct AnalysisFields {
  template <class V>
  void visitFields(V&& /*v*/) {}
};

}  // namespace vtr
