// Failures of files and printing, shown in the prompt area: a beep, a short
// text in the chosen language at row 22, column 60, three seconds.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace vtr {

enum class IoFailure {
  Save,   // a net file could not be written
  Print,  // a printer job did not reach its destination
};

// The text of a failure (19 characters) in the language of st.langCode.
const char* ioFailureText(const ProgramState& st, IoFailure what);

// Beep, the text at row 22, column 60, a pause of three seconds.
void showIoFailure(ProgramState& st, Platform& io, IoFailure what);

}  // namespace vtr
