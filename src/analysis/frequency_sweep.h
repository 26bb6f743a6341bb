// The frequency sweep ("!"): f0 runs from a start to a stop frequency in
// fixed steps; the end of the path is dotted at every step and crossed
// every N-th step; f0 comes back at the end.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// "!": four prompts (start, stop, step in MHz; steps per marker N), then the
// sweep with f0Mhz as the running frequency (repeated addition); Esc ends it
// after the current step, a full list ends it too.
void runSweep(ProgramState& st, Platform& io);

// The cross of twelve dots around the mark position: 1..3 pixels right,
// left, down, up, in this order; each pixel whose colour number is not 9..14
// is recorded and dotted like a marked point. The cross stops when the
// list is full (kMarkLimit points) and returns true then.
bool markCross(ProgramState& st, Platform& io);

}  // namespace vtr
