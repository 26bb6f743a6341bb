// State of net files and printing.
#pragma once

#include "core/state_types.h"

namespace vtr {

struct IoFields {
  template <class V>
  void visitFields(V&& /*v*/) {}
};

}  // namespace vtr
