// Failures of files and printing, shown in the prompt area: a beep, a short
// text in the chosen language at row 22, column 60, three seconds; the
// details (why, what a printer command said last) in a box over the chart
// meanwhile.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

enum class IoFailure {
  Save,   // a net file could not be written
  Print,  // a printer job did not reach its destination
  // A printer destination to be asked about that the question cannot show
  // whole: too long for its box, or holding control characters.
  PrinterTooLong,
  PrinterUnclear,
};

// The text of a failure (19 characters) in the language of st.langCode.
const char* ioFailureText(const ProgramState& st, IoFailure what);

// Beep, the text at row 22, column 60, a pause of three seconds; non-empty
// `details` are shown in a text box (io/text_box.h) during the pause.
void showIoFailure(ProgramState& st, Platform& io, IoFailure what,
                   const std::vector<std::string>& details = {});

}  // namespace vtr
