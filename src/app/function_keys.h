// The function keys F1..F10 as events: a press only marks the key (in the
// platform); the marked commands run here, between two steps of the main
// loop (and between the steps of the mouse-drag cursor move and of the
// constant-Q grid toggle).
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// Runs the command of every marked function key, F1 first, clearing each
// mark just before its command runs. A press during a command marks its key
// again; the service goes round once more until no servable mark is left.
void serviceFunctionKeys(ProgramState& st, Platform& io);

// F4: toggles the constant-Q curves, their labels and the "Q" legend,
// servicing marked function keys between the columns.
void toggleQGrid(ProgramState& st, Platform& io);

// The command of one function key, n = 1..10.
void runFunctionKeyCommand(ProgramState& st, Platform& io, int n);

}  // namespace vtr
