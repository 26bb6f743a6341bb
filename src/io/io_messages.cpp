/*
 * Picks a fixed-width failure text, Italian for langCode "I" or "i" and English otherwise, and
 * shows it after a beep. The call blocks for three seconds with or without details, and the prompt
 * area is not restored here: that is left to the caller.
 */
#include "io/io_messages.h"
#include "io/text_box.h"
#include "state/screen_layout.h"

#include <string>

namespace vtr {

const char* ioFailureText(const ProgramState& st, IoFailure what) {
  const bool italian = st.langCode == "I" || st.langCode == "i";
  switch (what) {
    case IoFailure::Save:
      return italian ? " File non scritto  " : " File not written  ";
    case IoFailure::Print:
      return italian ? " Stampa fallita    " : " Printing failed   ";
    case IoFailure::PrinterTooLong:
      return italian ? "Dest. troppo lunga " : "Dest. too long     ";
    case IoFailure::PrinterUnclear:
      return italian ? "Dest. con car. ctrl" : "Dest. has ctrl char";
  }
  return "";
}

void showIoFailure(ProgramState& st, Platform& io, IoFailure what, const std::vector<std::string>& details) {
  Framebuffer& fb = io.display();
  io.beep();
  // Blanks to column 80 cover the rest of the prompt under the text.
  std::string text = ioFailureText(st, what);
  text.resize(21, ' ');
  printPromptLine(fb, kPromptTitleRow, text, 12);  // a warning: light red
  if (details.empty()) {
    io.pauseSeconds(3);
    return;
  }
  // Kept as a named local so that the box exists until the pause below is over.
  const TextBox box(fb, text, details, false);
  io.pauseSeconds(3);
}

}  // namespace vtr
