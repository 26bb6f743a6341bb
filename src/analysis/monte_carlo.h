// The MonteCarlo tolerance simulation (F10): trials of the network with
// every element value drawn within its tolerance, each end point dotted on
// the chart and kept in the marked-point list.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// The largest trial count.
inline constexpr double kMaxTrials = 99999;

// F10: six tolerance prompts, the trial count, the trials (Esc ends them
// after the current one; a full list ends them too), then the nominal values
// and path come back.
void runMonteCarlo(ProgramState& st, Platform& io);

// "±%=" at row 23, column 60 and a number at column 63; a value outside
// 0..100 beeps and asks again.
double readTolerance(ProgramState& st, Platform& io);

}  // namespace vtr
