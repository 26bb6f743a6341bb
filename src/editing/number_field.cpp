// The numeric entry field, the prompt-area helpers and the element list line.
#include "editing/number_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/error_policy.h"
#include "core/number_format.h"
#include "core/number_reader.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

// [SECTION] Entry field

constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr std::uint8_t kCursorGlyph = 254;  // small filled square
constexpr int kBlinkPeriod = 300;           // passes of the key loop
constexpr int kBlinkSecondColour = 150;
constexpr int kBufferSize = 31;  // characters the field can hold

// The cursor glyph blinks by passes of the key loop, not by time: colour 12
// at count 0, colour 14 at count 150, nothing drawn in between.
struct Blink {
  int counter = 0;
  void step(Framebuffer& fb, int row, int col) {
    if (counter == kBlinkPeriod) counter = 0;
    const std::string glyph(1, static_cast<char>(kCursorGlyph));
    if (counter == 0) fb.printText(row, col, glyph, 12);
    if (counter == kBlinkSecondColour) fb.printText(row, col, glyph, 14);
    ++counter;
    fb.setTextColour(15);
  }
  // The empty polls before the next step that draws: the loop may wait for
  // their time instead of making them (they would only count).
  int idlePollsBeforeNextPhase() const {
    return counter <= kBlinkSecondColour ? kBlinkSecondColour - counter : kBlinkPeriod - counter;
  }
  // Waits for input at most as long as those polls, and counts the polls
  // the wait stood for (none where the platform does not wait).
  void waitForNextPhase(Platform& io) {
    const int idle = idlePollsBeforeNextPhase();
    if (idle <= 0) return;
    const double waited = io.waitForInput(idle * kSecondsPerWaitedPoll);
    counter += toWhole(waited / kSecondsPerWaitedPoll, 0, idle).value_or(idle);
  }
};

bool isAcceptedKey(const std::string& key) {
  if (key.size() != 1) return false;  // none, or an extended key
  const char ch = key[0];
  return (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == 'E' || ch == 'e';
}

// A text cell coordinate from a state number; out-of-range positions fall
// back to `fallback` rather than reaching a conversion.
int cellOf(double v, int lo, int hi, int fallback) { return toWhole(v, lo, hi).value_or(fallback); }

}  // namespace

void readNumber(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  const int row = cellOf(st.entryRow, 1, kTextRows, kTextRows);
  const int col0 = cellOf(st.entryCol0, 1, kTextCols, kTextCols);
  // The limit column, held to the field's buffer of 31 characters.
  const int colMax = std::min(cellOf(st.entryColMax, 1, 1000, kTextCols), col0 + kBufferSize);

  std::string buffer;  // position i = the character typed at column col0 + i
  Blink blink;
  int c = col0;
  st.entryText.clear();
  blink.step(fb, row, c);

  for (;;) {
    const std::string key = io.pollKey();
    blink.step(fb, row, c);
    if (key.size() == 1 && key[0] == kEnter) break;
    if (key.empty()) {
      blink.waitForNextPhase(io);
      continue;
    }
    if (key.size() == 1 && key[0] == kBackspace && c > col0) {
      --c;
      buffer.resize(static_cast<std::size_t>(c - col0));
      blink.counter = 0;
      blink.step(fb, row, c);             // the glyph over the last character
      fb.printText(row, c + 1, " ", 15);  // a blank where the glyph stood
    }
    if (!isAcceptedKey(key)) continue;
    if (c < colMax) {
      buffer.push_back(key[0]);
      fb.printText(row, c, key, 15);
      ++c;
    }
  }

  fb.printText(row, c, " ", 15);  // removes the cursor glyph
  st.entryText = buffer;
  st.entryValue = valueOfText(st.entryText);
}

void readSecondValue(ProgramState& st, Platform& io) {
  st.entryRow = 23;
  st.entryCol0 = 64;
  readNumber(st, io);
  st.zsValue2 = st.entryValue;
}

// [SECTION] Prompt area

namespace {

void chartViewport(Framebuffer& fb) { fb.setViewport(1, 1, 470, 348); }
}  // namespace

void clearPrompt(ProgramState& /*st*/, Framebuffer& fb) {
  const std::string blanks(21, ' ');
  printPromptLine(fb, kPromptTitleRow, blanks, 15);
  printPromptLine(fb, kPromptEntryRow, blanks, 15);
}

void savePromptArea(ProgramState& st, Framebuffer& fb) {
  fb.resetViewport();
  st.statusSave = fb.saveRect(kPromptX0, kPromptY0, kPromptX1, kPromptY1);
  chartViewport(fb);
}

void restorePromptArea(ProgramState& st, Framebuffer& fb) {
  fb.resetViewport();
  if (st.promptSaved == 1) fb.putRect(kPromptX0, kPromptY0, st.statusSave);
  chartViewport(fb);
}

void showOperatingValue(Framebuffer& fb, int row, double v, std::string_view unit) {
  std::string line = formatPicture("#######.####", v);
  line += unit;
  const auto width = static_cast<std::size_t>(kTextCols - 60 + 1);
  if (line.size() < width) line.resize(width, ' ');
  fb.printText(row, 60, line, fb.textColour());
}

// [SECTION] Element list line

namespace {

// The character whose code is v; a code that is not a character (garbage
// from a net file) shows as a blank.
char charOfCode(double v) {
  const auto code = toWhole(v, 0, 255);
  return code ? static_cast<char>(static_cast<unsigned char>(*code)) : ' ';
}

// v converted to single precision, when it is inside the single range.
bool toSingle(double v, float& out) {
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

void showElementLine(ProgramState& st, Framebuffer& fb, int k, ShownValue shown) {
  if (k < 0 || k > 10) return;
  const auto row = static_cast<std::size_t>(k);
  const double value = shown == ShownValue::Main ? st.elemData[row][1] : st.elemAux[row][0];

  // The list shows three digits of the single-precision value; a value
  // beyond the single range is shown from its double.
  std::string number;
  float single = 0;
  if (toSingle(value, single)) {
    number = formatPicture("+#.##^^^^", static_cast<double>(listNudge(single)));
  } else {
    number = formatPicture("+#.##^^^^", value);
  }

  std::string line;
  line += charOfCode(st.elemData[row][0]);
  line += ' ';
  line += number;
  line += ' ';
  line += charOfCode(st.elemData[row][2]);
  line += ' ';
  fb.printText(k + 12, 60, line, 15);
}

}  // namespace vtr
