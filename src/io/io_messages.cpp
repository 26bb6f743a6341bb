#include "io/io_messages.h"
#include "core/screen_layout.h"

#include <string>

namespace vtr {

const char* ioFailureText(const ProgramState& st, IoFailure what) {
  const bool italian = st.langCode == "I" || st.langCode == "i";
  switch (what) {
    case IoFailure::Save: return italian ? " File non scritto  " : " File not written  ";
    case IoFailure::Print: return italian ? " Stampa fallita    " : " Printing failed   ";
  }
  return "";
}

void showIoFailure(ProgramState& st, Platform& io, IoFailure what) {
  Framebuffer& fb = io.display();
  io.beep();
  // Blanks to column 80 cover the rest of the prompt under the text.
  std::string text = ioFailureText(st, what);
  text.resize(21, ' ');
  printPromptLine(fb, kPromptTitleRow, text, 12);  // a warning: light red
  io.pauseSeconds(3);
}

}  // namespace vtr
