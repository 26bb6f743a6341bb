// The numeric entry field driven by keys through the headless backend, the
// prompt-area helpers and the element list line.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "editing/number_field.h"
#include "platform/headless/headless_platform.h"
#include "state/program_state.h"

namespace vtr {
namespace {

// The characters shown in a row from column `col`, `n` cells.
std::string cells(const Framebuffer& fb, int row, int col, int n) {
  std::string s;
  for (int c = col; c < col + n; ++c) s += static_cast<char>(fb.cellChar(row, c));
  return s;
}

// Whether any pixel of the text cell has attribute `colour`.
bool cellHasColour(const Framebuffer& fb, int row, int col, int colour) {
  for (int y = 14 * (row - 1); y < 14 * row; ++y)
    for (int x = 8 * (col - 1); x < 8 * col; ++x)
      if (fb.screenPixel(x, y) == colour) return true;
  return false;
}

struct EntryFixture : ::testing::Test {
  ProgramState st;
  HeadlessPlatform io;

  void SetUp() override { io.display().setMode(); }

  // Types `keys` into a field at (row, col0) and returns after Enter.
  void enter(const std::string& keys, int row = 23, int col0 = 63) {
    st.entryRow = row;
    st.entryCol0 = col0;
    io.queueKeys(keys);
    readNumber(st, io);
  }
};

struct EntryCase {
  const char* keys;
  const char* text;
  double value;
};

TEST_F(EntryFixture, AcceptsOnlyTheCharactersOfANumber) {
  const EntryCase cases[] = {
      {"\r", "", 0},
      {"0\r", "0", 0},
      {"47\r", "47", 47},
      {"4.7E3\r", "4.7E3", 4700},
      {"-.5e-1\r", "-.5e-1", -0.05},
      {"+1E3\r", "1E3", 1000},    // "+" is refused
      {"1a2 3,x\r", "123", 123},  // letters, blank, comma dropped
      {"5\t\x1b"
       "6\r",
       "56", 56},                // tab and Esc dropped
      {"\b\b47\r", "47", 47},    // backspace at the first column
      {"123\b9\r", "129", 129},  // backspace removes the third
      {"12\b\b\b3\r", "3", 3},
  };
  for (const auto& c : cases) {
    enter(c.keys);
    EXPECT_EQ(st.entryText, c.text) << c.keys;
    EXPECT_EQ(st.entryValue, c.value) << c.keys;
  }
}

TEST_F(EntryFixture, ExtendedKeysAreDropped) {
  st.entryRow = 1;
  st.entryCol0 = 68;
  io.queueKeys("1");
  io.queueKey(std::string("\0H", 2));  // cursor up
  io.queueKey(std::string("\0K", 2));  // cursor left
  io.queueKeys("2\r");
  readNumber(st, io);
  EXPECT_EQ(st.entryText, "12");
}

TEST_F(EntryFixture, TheLimitColumnEndsTheField) {
  // First column 68, limit 79: eleven characters.
  enter("123456789012\r", 1, 68);
  EXPECT_EQ(st.entryText, "12345678901");
  EXPECT_EQ(cells(io.display(), 1, 68, 12), "12345678901 ");
  // After a backspace the freed place takes the next character.
  enter("123456789012\b9\r", 1, 68);
  EXPECT_EQ(st.entryText, "12345678909");
}

TEST_F(EntryFixture, TheFieldNeverHoldsMoreThan31Characters) {
  st.entryColMax = 79;
  enter(std::string(40, '7') + "\r", 5, 1);
  EXPECT_EQ(st.entryText, std::string(31, '7'));
  st.entryColMax = 22;  // a calculator field
  enter("123456789\r", 5, 18);
  EXPECT_EQ(st.entryText, "1234");
}

TEST_F(EntryFixture, EchoesAndRemovesTheCursorGlyph) {
  io.display().printText(23, 60, "   X", 15);
  enter("47\r");
  const Framebuffer& fb = io.display();
  EXPECT_EQ(cells(fb, 23, 60, 6), "   47 ");
  EXPECT_TRUE(cellHasColour(fb, 23, 63, 15));
  EXPECT_FALSE(cellHasColour(fb, 23, 65, 12));
  EXPECT_FALSE(cellHasColour(fb, 23, 65, 14));
}

TEST_F(EntryFixture, BackspaceBlanksTheFreedCell) {
  // Idle long enough for the glyph to show after the "3", then backspace:
  // the glyph moves back over the "3" and its old cell is blanked.
  st.entryRow = 23;
  st.entryCol0 = 63;
  io.queueKeys("123");
  io.queueIdle(150);
  io.queueKeys("\b\r");
  readNumber(st, io);
  EXPECT_EQ(st.entryText, "12");
  EXPECT_EQ(cells(io.display(), 23, 63, 4), "12  ");
}

TEST_F(EntryFixture, TheGlyphBlinksByPasses) {
  // Counted in polls: colour 12 at count 0, colour 14 from pass 150, colour
  // 12 again at pass 300.
  const Framebuffer& fb = io.display();
  std::string seen;
  io.onSnapshot = [&](const std::string& kind, const std::string&) {
    const bool red = cellHasColour(fb, 23, 63, 12), yellow = cellHasColour(fb, 23, 63, 14);
    seen += kind + (red ? "=red " : yellow ? "=yellow " : "=none ");
    EXPECT_EQ(fb.cellChar(23, 63), 254);
  };
  st.entryRow = 23;
  st.entryCol0 = 63;
  io.queueIdle(149);
  io.queueSnapshot("a", "");  // seen before the blink step of pass 150
  io.queueIdle(1);
  io.queueSnapshot("b", "");  // after pass 150
  io.queueIdle(149);
  io.queueSnapshot("c", "");  // after pass 299
  io.queueIdle(1);
  io.queueSnapshot("d", "");  // after pass 300
  io.queueKeys("\r");
  readNumber(st, io);
  EXPECT_EQ(seen, "a=red b=yellow c=yellow d=red ");
}

// A platform that waits: each wait lasts `share` times the time asked for.
struct WaitingPlatform : HeadlessPlatform {
  double share = 1;
  std::vector<double> asked;  // in polls
  double waitForInput(double seconds) override {
    asked.push_back(seconds / kSecondsPerWaitedPoll);
    return share * seconds;
  }
};

TEST(EntryBlink, AWaitCountsAsThePollsOfItsTime) {
  // The loop waits out the polls between two blink steps that draw; a wait
  // longer than asked (a late wake) must not skip a colour.
  for (const double share : {1.0, 3.0}) {
    SCOPED_TRACE(share);
    ProgramState st;
    WaitingPlatform io;
    io.share = share;
    io.display().setMode();
    const Framebuffer& fb = io.display();
    std::string seen;
    io.onSnapshot = [&](const std::string& kind, const std::string&) {
      seen += kind + (cellHasColour(fb, 23, 63, 12)   ? "=red "
                      : cellHasColour(fb, 23, 63, 14) ? "=yellow "
                                                      : "=none ");
    };
    st.entryRow = 23;
    st.entryCol0 = 63;
    for (const char* snap : {"a", "b", "c"}) {
      io.queueIdle(1);
      io.queueSnapshot(snap, "");  // before the blink step of the next poll
    }
    io.queueIdle(1);
    io.queueKeys("\r");
    readNumber(st, io);
    // Pass 1 waits out passes 2..149, pass 150 turns the glyph yellow and
    // waits out 151..299, pass 300 turns it red.
    EXPECT_EQ(seen, "a=red b=yellow c=red ");
    ASSERT_GE(io.asked.size(), 2u);
    EXPECT_DOUBLE_EQ(io.asked[0], 148);
    EXPECT_DOUBLE_EQ(io.asked[1], 149);
  }
}

TEST_F(EntryFixture, TypingMovesTheGlyphOnlyAtTheNextBlink) {
  const Framebuffer& fb = io.display();
  bool checked = false;
  io.onSnapshot = [&](const std::string&, const std::string&) {
    EXPECT_EQ(fb.cellChar(23, 63), '4');
    EXPECT_EQ(fb.cellChar(23, 64), ' ');  // no glyph yet at the new column
    checked = true;
  };
  st.entryRow = 23;
  st.entryCol0 = 63;
  io.queueKeys("4");
  io.queueSnapshot("s", "");
  io.queueKeys("\r");
  readNumber(st, io);
  EXPECT_TRUE(checked);
}

TEST_F(EntryFixture, FunctionKeysKeepTheirMarks) {
  io.enableFunctionKeys(true);
  st.entryRow = 2;
  st.entryCol0 = 68;
  io.queueKeys("1");
  io.queueFunctionKey(5);
  io.queueKeys("4\r");
  readNumber(st, io);
  EXPECT_EQ(st.entryText, "14");
  EXPECT_TRUE(io.functionKeyMarked(5));
}

TEST_F(EntryFixture, NoEnterEndsWithTheScript) {
  st.entryRow = 2;
  st.entryCol0 = 68;
  io.queueKeys("12");
  EXPECT_THROW(readNumber(st, io), ScriptEnded);
}

TEST_F(EntryFixture, ReadSecondValueStoresTheValue) {
  st.zsValue1 = 50;
  io.queueKeys("33\r");
  readSecondValue(st, io);
  EXPECT_EQ(st.zsValue2, 33);
  EXPECT_EQ(st.zsValue1, 50);
  EXPECT_EQ(cells(io.display(), 23, 64, 2), "33");
}

TEST_F(EntryFixture, OutOfRangeFieldPositionsDoNotBreakTheScreen) {
  st.entryRow = 1e300;
  st.entryCol0 = -7;
  st.entryColMax = std::numeric_limits<double>::quiet_NaN();
  io.queueKeys("12\r");
  readNumber(st, io);
  EXPECT_EQ(st.entryText, "");  // the field sits in the last column: no room
  EXPECT_EQ(st.entryValue, 0);
}

// --- prompt area ---

TEST(PromptArea, ClearPromptBlanksBothRows) {
  ProgramState st;
  Framebuffer fb;
  fb.setMode();
  fb.printText(22, 59, std::string(22, 'A'), 15);
  fb.printText(23, 59, std::string(22, 'B'), 15);
  clearPrompt(st, fb);
  EXPECT_EQ(cells(fb, 22, 59, 22), "A" + std::string(21, ' '));
  EXPECT_EQ(cells(fb, 23, 59, 22), "B" + std::string(21, ' '));
}

TEST(PromptArea, SaveAndRestoreFollowPromptSaved) {
  ProgramState st;
  Framebuffer fb;
  fb.setMode();
  fb.setViewport(1, 1, 470, 348);
  fb.resetViewport();
  fb.printText(22, 60, "  R= +5.0000E+01", 15);
  fb.setPixel(472, 294, 9);  // the corners of the rectangle
  fb.setPixel(639, 322, 10);
  fb.setViewport(1, 1, 470, 348);
  savePromptArea(st, fb);
  EXPECT_EQ(fb.viewportX0(), 1);
  EXPECT_EQ(fb.viewportY0(), 1);

  auto scribble = [&] {
    fb.resetViewport();
    fb.printText(22, 60, "Value (ohm-uH-pF-m-N)", 15);
    fb.setPixel(639, 322, 0);
    fb.setViewport(1, 1, 470, 348);
  };
  scribble();
  st.promptSaved = 0;
  restorePromptArea(st, fb);
  EXPECT_EQ(cells(fb, 22, 60, 5), "Value");  // nothing to restore
  EXPECT_EQ(fb.viewportX0(), 1);

  st.promptSaved = 1;
  restorePromptArea(st, fb);
  EXPECT_EQ(fb.viewportX0(), 1);
  EXPECT_EQ(fb.screenPixel(472, 294), 9);
  EXPECT_EQ(fb.screenPixel(639, 322), 10);
  EXPECT_EQ(fb.screenPixel(471, 294), 0);  // outside the rectangle untouched
  // Pixels replaced, not exclusive-or: a second restore gives the same.
  restorePromptArea(st, fb);
  EXPECT_EQ(fb.screenPixel(472, 294), 9);
  EXPECT_TRUE(cellHasColour(fb, 22, 62, 15));  // the "R" of the saved text
}

// --- element list line ---

struct ElementLineCase {
  double kind, value, aux, conn;
  ShownValue shown;
  const char* line;
};

TEST(ElementLine, PrintsKindValueAndConnection) {
  const ElementLineCase cases[] = {
      {kKindL, 0.1, 0, kConnParallel, ShownValue::Main, "L +1.00E-01 P "},
      {kKindC, 47, 0, kConnSeries, ShownValue::Main, "C +4.70E+01 S "},
      {kKindZ, 50, -25, kConnSeries, ShownValue::Aux, "Z -2.50E+01 S "},
      {kKindM, 999, 0, kConnBlank, ShownValue::Main, "M +9.98E+02   "},  // nudged
      {kKindT, 4.99, 50, 50, ShownValue::Main, "T +4.99E+00 2 "},
      {kKindL, 1e300, 0, kConnSeries, ShownValue::Main, "L +1.0E+300 S "},  // beyond single range
      {1e30, 1, 0, -4, ShownValue::Main, "  +1.00E+00   "},                 // garbage codes
  };
  for (const auto& c : cases) {
    ProgramState st;
    Framebuffer fb;
    fb.setMode();
    fb.printText(14, 78, "X *", 12);
    st.elemData[2][0] = c.kind;
    st.elemData[2][1] = c.value;
    st.elemData[2][2] = c.conn;
    st.elemAux[2][0] = c.aux;
    showElementLine(st, fb, 2, c.shown);
    EXPECT_EQ(cells(fb, 14, 60, 14), c.line) << c.line;
    EXPECT_EQ(cells(fb, 14, 78, 3), "X *");  // the no-auto mark and star stay
  }
}

TEST(ElementLine, RowFollowsTheElement) {
  ProgramState st;
  Framebuffer fb;
  fb.setMode();
  st.elemData[8][0] = kKindC;
  st.elemData[8][1] = 100;
  st.elemData[8][2] = kConnSeries;
  showElementLine(st, fb, 8);
  EXPECT_EQ(cells(fb, 20, 60, 14), "C +1.00E+02 S ");
  showElementLine(st, fb, 11);  // no such row: nothing printed, no fault
  showElementLine(st, fb, -1);
}

}  // namespace
}  // namespace vtr
