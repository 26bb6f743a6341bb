// The chart cursor: one pixel inverted by exclusive-or, moved one pixel per
// arrow key or per mickey of mouse motion (left button held) inside the box
// of the unit circle, 2 <= x <= 466, 1 <= y <= 345.
#pragma once

#include "platform/framebuffer.h"
#include "state/program_state.h"

namespace vtr {

// One-pixel steps; each sets the mark position to the cursor, moved or not.
void cursorUp(ProgramState& st, Framebuffer& fb);
void cursorDown(ProgramState& st, Framebuffer& fb);
void cursorLeft(ProgramState& st, Framebuffer& fb);
void cursorRight(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
