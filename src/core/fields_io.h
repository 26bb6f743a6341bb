// State of net files and printing.
#pragma once

#include "core/state_types.h"

namespace vtr {

struct IoFields {
  // Where printer jobs go (eleventh item of the configuration file): empty =
  // a new numbered job file in the data directory; "|command" = the job on
  // the command's standard input; anything else = a device or file path,
  // appended to.
  std::string printerDestination;
  int16 hcBig = 0;  // laser hardcopy size: 1 = big (chart area at 150 dpi), 0 = small

  template <class V>
  void visitFields(V&& v) {
    v("printerDestination", printerDestination);
    v("hcBig", hcBig);
  }
};

}  // namespace vtr
