// Net files: the design state (operating point, start impedance, element
// tables, start marker, calculator operands) as a 127-line text file with
// CR LF line ends, named by a number typed at the prompt (ctrl-S, ctrl-R).
#pragma once

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/platform.h"

namespace vtr {

// The whole text of the net file that saveNet writes for `st`, CR LF line
// ends. The state is taken as it is: a load-file start impedance (zsMode 6)
// is written as the fixed impedance at the current f0, converted on a copy
// (saveNet converts the state itself as well).
std::string formatNetFile(const ProgramState& st);

// Applies the fields of a net file to `st`: the new-network reset of the
// fields a load clears, then lines 2..127, each line that is missing or not
// a usable value keeping its reset value. No drawing, no prompting. Returns
// false, with `st` unchanged, when the first line is not the signature.
bool parseNetFile(std::string_view bytes, ProgramState& st);

// ctrl-S: asks for the file number and writes the file; a failure is shown
// in the prompt area for three seconds and the old file stays as it was.
void saveNet(ProgramState& st, Platform& io);

// ctrl-R: asks for the file number, reads the file and redraws the screen.
void loadNet(ProgramState& st, Platform& io);

}  // namespace vtr
