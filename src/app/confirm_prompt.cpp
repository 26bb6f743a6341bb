// The confirmation prompt: the prompt area is saved, msgConfirmY shown with
// a mark (code 254) under it that blinks between colours 14 and 12, and the
// first key read within kConfirmSeconds is the answer.
#include "app/confirm_prompt.h"

#include <string>

#include "editing/number_field.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

// Eight blanks, the mark, nine blanks.
std::string markLine() {
  std::string s(18, ' ');
  s[8] = static_cast<char>(254);
  return s;
}

}  // namespace

bool confirmPrompt(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  savePromptArea(st, fb);
  clearPrompt(st, fb);
  printPromptLine(fb, kPromptTitleRow, st.messages.msgConfirmY, 15);

  // Half-periods of the blink, each ending at a fixed time after the start.
  const std::string line = markLine();
  const double start = io.clockSeconds();
  const int halves = static_cast<int>(kConfirmSeconds / kConfirmBlinkSeconds);
  st.answerKey.clear();
  for (int h = 0; h < halves && st.answerKey.empty(); ++h) {
    printPromptLine(fb, kPromptEntryRow, line, h % 2 == 0 ? 14 : 12);
    const double end = start + (h + 1) * kConfirmBlinkSeconds;
    do {
      st.answerKey = io.pollKey();
      if (st.answerKey.empty()) io.waitForInput(end - io.clockSeconds());
    } while (st.answerKey.empty() && io.clockSeconds() < end);
  }

  fb.setTextColour(15);
  // The prompt area goes back whatever promptSaved says.
  fb.resetViewport();
  fb.putRect(kPromptX0, kPromptY0, st.statusSave);
  fb.setViewport(1, 1, 470, 348);
  return st.answerKey == "y" || st.answerKey == "Y";
}

}  // namespace vtr
