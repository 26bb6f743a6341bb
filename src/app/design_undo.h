// Undo and redo of design changes (ctrl-Z, ctrl-Y). The main loop records
// the design after every command it dispatches; undo and redo put an
// earlier or later design back and draw it as a loaded net file is drawn,
// but over the chart as it stands: grids, circles, marks and the cursor
// stay where they are.
#pragma once

#include <string>

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// The key text whose run counts as one step: the right mouse button held
// (it sets the start point on every pass). No key text has three bytes.
inline const std::string kRightButtonRun = "\x01rb";

// After a command: records a step when the design differs from the
// history's present. `runKey`: the key of a tuning stroke (a run of the
// same key in a row is one step), or "" for any other command.
void recordDesignStep(ProgramState& st, const std::string& runKey = "");

// At the start of a main-loop pass: a design changed outside the commands
// (the new network of "r", the first design of the run) is taken in.
void catchUpDesign(ProgramState& st);

// ctrl-Z: back to the design before the last step; ctrl-Y: forwards again.
// With nothing to undo or redo: a beep.
void undoDesign(ProgramState& st, Platform& io);
void redoDesign(ProgramState& st, Platform& io);

}  // namespace vtr
