// The complex-number calculator's screen and keys: a framed panel over the
// middle of the chart with the two terms (rows 10 and 12), the operator
// (row 11) and the result (rows 14 and 16), a key summary above and below
// it, and a key loop that runs until "$". The chart under it is saved in
// the three strips screenSave1..3 and put back exactly on closing.
//
// Function keys pressed while the calculator is open only keep their marks;
// the main loop serves them once the calculator has returned.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// "$" of the main loop: opens the calculator and returns when "$" closes it.
void openCalculator(ProgramState& st, Platform& io);

// Field moves; each draws the old field's underline in colour 0 and the new
// one's in colour 12.
void calcSelectNext(ProgramState& st, Framebuffer& fb);        // 0 -> 1 -> 2 -> 3 -> 0
void calcSelectHorizontal(ProgramState& st, Framebuffer& fb);  // 0 <-> 1, 2 <-> 3
void calcSelectVertical(ProgramState& st, Framebuffer& fb);    // 0 <-> 2, 1 <-> 3

// Enter: reads a number into the selected field with the entry field (which
// keeps the field's last column as entryColMax until the calculator closes),
// then recomputes. A number beyond the range of a double fails like an
// overflowing calculation and leaves the field as it was.
void calcEditField(ProgramState& st, Platform& io);

// "N" / "D": the result becomes the first / second term, in rectangular
// form; then recomputes.
void calcCopyToFirst(ProgramState& st, Platform& io);
void calcCopyToSecond(ProgramState& st, Platform& io);

// ">" / "<": the first / second term's two numbers are read in the other
// form (rectangular <-> polar); the numbers themselves stay.
void calcToggleModeA(ProgramState& st, Framebuffer& fb);
void calcToggleModeB(ProgramState& st, Framebuffer& fb);

// The operator on row 11 (" + ", "EXP", "LN "), the "=" signs on rows 13
// and 15, then the result.
void calcShowOperator(ProgramState& st, Platform& io);

}  // namespace vtr
