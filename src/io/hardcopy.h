// "W": the screen hardcopy. Asks for the printer (E = Epson 9-pin graphics,
// H = HP laser raster, then G = big), sends the element listing and the
// screen picture through the printer sink as one job. A destination from a
// stranger's vtr.cfg is shown whole in a box first and used only after "Y";
// a failed job shows its reason and the command's last lines in a box.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

void hardcopy(ProgramState& st, Platform& io);

}  // namespace vtr
