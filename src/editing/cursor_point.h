// The cursor read-out: the readouts follow the cursor point, the selection
// star moves to the cursor line.
#pragma once

#include "platform/framebuffer.h"
#include "state/program_state.h"

namespace vtr {

// The cursor read-out: blanks the status cell at row 25, column 60, moves the
// selection star to the cursor line, reads the cursor's gamma and computes
// its quantities.
void showCursorPoint(ProgramState& st, Framebuffer& fb);

// Draws the cursor at its position and reads it out.
void drawInitialCursor(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
