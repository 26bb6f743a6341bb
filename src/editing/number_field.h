// The numeric entry field (a small in-place line editor on the text screen),
// the prompt-area helpers of the lower right corner and the element list line.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// Reads one number at (entryRow, entryCol0): accepts digits, ".", "-", "E",
// "e"; backspace; ends on Enter. Characters are taken while the typing
// column is below entryColMax (31 at most). Sets entryText and entryValue.
// Blocks until Enter; function keys only keep their marks meanwhile.
void readNumber(ProgramState& st, Platform& io);

// readNumber at row 23, column 64; zsValue2 = entryValue.
void readSecondValue(ProgramState& st, Platform& io);

// 21 blanks at rows 22 and 23 from column 60 (the prompt area).
void clearPrompt(ProgramState& st, Framebuffer& fb);
// Saves the prompt rectangle (472,294)-(639,322) into statusSave.
void savePromptArea(ProgramState& st, Framebuffer& fb);
// Puts statusSave back (replacing pixels) when promptSaved = 1.
void restorePromptArea(ProgramState& st, Framebuffer& fb);

// The Z0 or f0 line of the status column: v with "#######.####" and `unit`
// (" Ohm", " MHz") from column 60 of `row`, the rest of the line blank to
// column 80, so no digit of a longer earlier value stays beside it.
void showOperatingValue(Framebuffer& fb, int row, double v, std::string_view unit);

// Which value of an element its list line shows.
enum class ShownValue { Main, Aux };

// The list line of element k at row k + 12 from column 60: kind letter, the
// value (elemData(k,1), or elemAux(k,0) for ShownValue::Aux) in single
// precision with "+#.##^^^^", the connection character.
void showElementLine(ProgramState& st, Framebuffer& fb, int k, ShownValue shown = ShownValue::Main);

}  // namespace vtr
