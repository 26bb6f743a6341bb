// Key tuning: one stroke multiplies an element value (or its first auxiliary
// parameter) by 1 + a or 1 - a, a = tuneStep/10000, or moves f0 by
// tuneStep/100 MHz; F7 cycles the step 100 -> 10 -> 1000 -> 100. Element
// strokes only rewrite the list line and ask the main loop for a deferred
// evaluation; f0 strokes redraw the whole path at once.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// One stroke on the value of element k (1..8), or on f0 for k = 0 ("+"/"-").
// An element number above elemCount is ignored.
void tuneUp(ProgramState& st, Platform& io, int k);
void tuneDown(ProgramState& st, Platform& io, int k);

// One stroke on the first auxiliary parameter of element k (1..8); the list
// line then shows that parameter.
void tuneAuxUp(ProgramState& st, Platform& io, int k);
void tuneAuxDown(ProgramState& st, Platform& io, int k);

// "+" and "-": f0 up or down by one step, the path redrawn at the new f0.
inline void raiseF0(ProgramState& st, Platform& io) { tuneUp(st, io, 0); }
inline void lowerF0(ProgramState& st, Platform& io) { tuneDown(st, io, 0); }

// F7: beep, step 100 -> 10 -> 1000 -> 100, tuneStepSaved = tuneStep.
void cycleTuneStep(ProgramState& st, Platform& io);

}  // namespace vtr
