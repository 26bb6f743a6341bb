// "W": the screen hardcopy. Asks for the printer (E = Epson 9-pin graphics,
// H = HP laser raster, then G = big), sends the element listing and the
// screen picture through the printer sink as one job.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace vtr {

void hardcopy(ProgramState& st, Platform& io);

}  // namespace vtr
