// The main help screen (also the title screen at start-up) and the "?" command.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// Prints the help text of the current language over what is on the screen
// (text columns 1..59 only).
void showHelpText(const ProgramState& st, Framebuffer& fb);

// "?": saves the chart area, shows the help, waits for a key, restores the chart.
void helpCommand(ProgramState& st, Platform& io);

}  // namespace vtr
