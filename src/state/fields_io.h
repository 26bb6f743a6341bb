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
  // 1 when the configuration was read from the user's own data directory:
  // its destination is used without asking. A configuration found elsewhere
  // (a folder received from someone else) has its "|command" or path shown
  // whole first (a new numbered job file needs no question).
  int16 printerCommandTrusted = 0;
  // 1 once the user has answered Y to the shown destination in this run.
  int16 printerCommandConfirmed = 0;
  int16 hcBig = 0;  // laser hardcopy size: 1 = big (chart area at 150 dpi), 0 = small

  template <class V>
  void visitFields(V&& v) {
    v("printerDestination", printerDestination);
    v("printerCommandTrusted", printerCommandTrusted);
    v("printerCommandConfirmed", printerCommandConfirmed);
    v("hcBig", hcBig);
  }
};

}  // namespace vtr
