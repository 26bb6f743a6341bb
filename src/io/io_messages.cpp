#include "io/io_messages.h"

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
  fb.printText(22, 60, ioFailureText(st, what), 12);  // a warning: light red
  io.pauseSeconds(3);
}

}  // namespace vtr
