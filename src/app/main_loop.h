// The main loop: one pass polls the keyboard without waiting and the mouse,
// moves the cursor, dispatches at most one command key, and runs the network
// evaluation deferred by key tuning once no key is waiting. Marked function
// keys are serviced between every two steps of a pass. A pass that leaves
// nothing to do shows the picture and waits for input.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// How the main loop was left: a confirmed "r" or a confirmed "q".
enum class LoopExit { NewNetwork, Quit };

// Runs passes until "r" or "q" is confirmed. A close request of the window
// is taken as a "q" (with its confirmation). After a pass that left no work
// for the next one (readouts of a moved cursor, a deferred evaluation) the
// picture is shown; with no function key marked either, the loop then waits
// for input (one poll's time while the right button is held).
LoopExit runMainLoop(ProgramState& st, Platform& io);

// What one pass asks of the loop.
enum class PassResult { Continue, NewNetwork, Quit };

// One pass of the main loop.
PassResult runMainLoopPass(ProgramState& st, Platform& io);

// Applies mouseDx (horizontal first) then mouseDy (positive upwards) as
// single steps, servicing marked function keys between the steps.
void moveCursorByMouse(ProgramState& st, Platform& io);

}  // namespace vtr
