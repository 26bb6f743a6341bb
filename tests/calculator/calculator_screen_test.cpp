// The calculator over a started program: the panel and key summary, the
// keys of its loop, the field moves and the entry field, and the chart put
// back exactly when it closes.
#include "calculator/calculator_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../app/main_loop_fixture.h"
#include "state/message_table.h"

namespace vtr::test {
namespace {

// Drives the calculator with scripted keys and inspects it from callbacks queued between them. A
// test builds a Program, sets the terms, queues keys and checks on its platform, and only then
// starts a loop that works through the queue in order. Most tests enter openCalculator directly
// through calculator(); those concerned with the chart or with function keys use runLoop, because
// they need the main loop before or after the calculator. Checks capture local variables by
// reference, so a value noted at one point of the script can be compared at a later one.
const std::string kTab(1, '\t');

// A started program with its own state and platform. The references st and fb are bound to owned
// and io, so each must stay declared after the member it refers to.
struct Program {
  std::unique_ptr<ProgramState> owned = std::make_unique<ProgramState>();
  ProgramState& st = *owned;
  ExactPlatform io;
  Framebuffer& fb = io.display();
  Program() { startProgram(st, io); }

  // The calculator run directly, until "$" or the end of the queued polls.
  void calculator() {
    // A script without a closing "$" ends in ScriptEnded, which is a normal end here. The
    // calculator has then not closed, so a test of what closing restores must queue "$".
    try {
      openCalculator(st, io);
    } catch (const ScriptEnded&) {}
  }
  std::string text(int row, int col, int len) const { return cells(fb, row, col, len); }

  // The field whose underline is drawn in colour 12; -1 unless exactly one.
  int underlinedField() const {
    // One sample point for each underline: fields 0 and 1 lie side by side on the upper row, 2 and
    // 3 below them. Counting the hits makes an old underline that was not erased give -1 instead
    // of passing as the selected field.
    const int xs[] = {110, 350, 110, 350}, ys[] = {142, 142, 170, 170};
    int found = -1, count = 0;
    for (int f = 0; f < 4; ++f) {
      if (fb.screenPixel(xs[f], ys[f]) == 12) {
        found = f;
        ++count;
      }
    }
    return count == 1 ? found : -1;
  }
};

// Called after the Program is built and before its loop starts, so that opening the calculator
// already computes with these terms.
void setTerms(ProgramState& st, double a1, double a2, double modeA, double b1, double b2, double modeB,
              const char* op) {
  st.calcA1 = a1;
  st.calcA2 = a2;
  st.calcModeA = modeA;
  st.calcB1 = b1;
  st.calcB2 = b2;
  st.calcModeB = modeB;
  st.calcOp = op;
}

TEST(CalculatorScreen, OpeningShowsPanelTermsAndResult) {
  Program p;
  setTerms(p.st, 3, 4, 0, 1, -2, 1, "*");
  // A selection left from earlier use; the check expects opening to go back to field 0.
  p.st.calcField = 2;
  // Only queued here. The body runs inside openCalculator, when the script reaches it, and so sees
  // the panel while it is open.
  p.io.check([&] {
    EXPECT_EQ(p.text(3, 18, 26), "COMPLEX NUMBERS CALCULATOR");
    EXPECT_EQ(p.text(5, 12, 27), "$    -> quit the calculator");
    EXPECT_EQ(p.text(8, 10, 35), "enter  -> enable the selected field");
    EXPECT_EQ(p.text(22, 12, 35), "\\    -> select the field vertically");
    EXPECT_EQ(p.text(24, 10, 39), "space  -> select the field sequentially");
    EXPECT_EQ(p.text(10, 3, 55), " 3" + std::string(28, ' ') + " 4" + std::string(22, ' ') + "i");
    EXPECT_EQ(p.text(12, 3, 55), " 1" + std::string(28, ' ') + "-2" + std::string(22, ' ') + "f");
    EXPECT_EQ(p.text(11, 28, 3), " * ");
    EXPECT_EQ(p.text(13, 29, 1), "=");
    EXPECT_EQ(p.text(15, 29, 1), "=");
    EXPECT_EQ(p.text(14, 57, 1), "i");
    EXPECT_EQ(p.text(16, 29, 1), "m");
    EXPECT_EQ(p.st.calcField, 0);
    EXPECT_EQ(p.underlinedField(), 0);
    // The frame and its two lines in colour 14; the inside cleared.
    EXPECT_EQ(p.fb.screenPixel(8, 118), 14);
    EXPECT_EQ(p.fb.screenPixel(462, 231), 14);
    EXPECT_EQ(p.fb.screenPixel(100, 175), 14);
    EXPECT_EQ(p.fb.screenPixel(100, 202), 14);
    EXPECT_EQ(p.fb.screenPixel(7, 150), 0);
    // The viewport is the whole screen while the calculator is open.
    EXPECT_EQ(p.fb.viewportX0(), 0);
  });
  p.calculator();
  // (3 + 4i)(1 at -2 degrees), computed when the calculator opened.
  EXPECT_NEAR(p.st.calcMag, 5, 1e-12);
  // Magnitudes multiply and angles add: 5 at 53.13 degrees times 1 at -2 degrees gives 5 at 51.13.
  EXPECT_NEAR(p.st.calcAngDeg, 53.13010235415598 - 2, 1e-9);
}

TEST(CalculatorScreen, ItalianKeySummary) {
  Program p;
  // The program has already started by now, so the message table is refilled to match the new
  // language code.
  p.st.langCode = "I";
  fillMessages(p.st.messages, "I");
  p.io.check([&] {
    EXPECT_EQ(p.text(3, 16, 31), "CALCOLATRICE A NUMERI COMPLESSI");
    EXPECT_EQ(p.text(7, 12, 37), "L    -> risultato = LN(primo termine)");
    EXPECT_EQ(p.text(24, 10, 37), "spazio -> seleziona campo a rotazione");
    EXPECT_EQ(p.text(23, 11, 36), "tab   -> seleziona campo orizzontale");
  });
  p.calculator();
}

// Builds a chart with two elements, records its pixels and its 25 rows of 80 characters, and
// compares both after a visit to the calculator.
TEST(CalculatorScreen, OpeningAndClosingLeavesTheChartAsItWas) {
  Program p;
  p.io.idle(2);
  p.io.fkey(9);  // start point at the chart centre
  addElement(p.io, 'C', "10", 'S');
  addElement(p.io, 'L', "0.1", 'P');
  p.io.fkey(2);
  p.io.keys({"", "", "T", "", "", kUp, kUp, "", "", "T", "", "", "Y", "", ""});
  std::vector<std::uint8_t> before;
  std::string textBefore;
  p.io.check([&] {
    before = screenPixels(p.fb);
    std::string t;
    for (int r = 1; r <= 25; ++r) t += p.text(r, 1, 80);
    textBefore = t;
  });
  // Open, edit a term, change the operator, close; all through the main loop.
  p.io.keys({"$", "", "\r"});
  p.io.typed("7\r*");
  p.io.check([&] {
    // Proves that the calculator really covered the chart; without it, a "$" that did nothing
    // would pass the comparison below.
    EXPECT_GT(differingPixels(before, screenPixels(p.fb)), 1000);
    EXPECT_EQ(p.st.entryColMax, 22);
  });
  p.io.keys({"$", "", ""});
  p.io.check([&] {
    EXPECT_EQ(differingPixels(before, screenPixels(p.fb)), 0);
    std::string t;
    for (int r = 1; r <= 25; ++r) t += p.text(r, 1, 80);
    EXPECT_EQ(t, textBefore);
    EXPECT_EQ(p.fb.viewportX0(), 1);
    EXPECT_EQ(p.fb.viewportY0(), 1);
    // Editing narrowed the entry limit to 22 for field 0; closing must give back 79.
    EXPECT_EQ(p.st.entryColMax, 79);
  });
  runLoop(p.st, p.io);
  // The screen is restored but the edits are kept, and the keys typed in the calculator have not
  // changed the network.
  EXPECT_EQ(p.st.calcA1, 7);
  EXPECT_EQ(p.st.calcOp, "*");
  EXPECT_EQ(p.st.elemCount, 2);
}

struct MoveCase {
  const char* name;
  std::vector<std::string> keys;
  int field;
};

// The fields form a square, 0 1 above 2 3. Space steps through them in order and wraps from 3 to
// 0, tab swaps left and right within a row, and backslash swaps the rows within a column.
TEST(CalculatorScreen, FieldMoves) {
  const MoveCase cases[] = {
      {"space cycles through the four", {" ", " ", " "}, 3},
      {"space four times comes back", {" ", " ", " ", " "}, 0},
      {"tab on 0 goes to 1", {kTab}, 1},
      {"tab on 2 goes to 3", {" ", " ", kTab}, 3},
      {"tab on 3 goes back to 2", {" ", " ", " ", kTab}, 2},
      {"backslash on 1 goes to 3", {" ", "\\"}, 3},
      {"backslash on 2 goes to 0", {" ", " ", "\\"}, 0},
      {"backslash twice is no move", {"\\", "\\"}, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program for each case, so the moves start from field 0.
    Program p;
    for (const auto& k : c.keys) p.io.keys({k});
    p.io.check([&] {
      EXPECT_EQ(p.st.calcField, c.field);
      EXPECT_EQ(p.underlinedField(), c.field);
    });
    p.calculator();
  }
}

TEST(CalculatorScreen, EnterEditsTheSelectedFieldWithinItsColumns) {
  Program p;
  setTerms(p.st, 1, 2, 0, 3, 4, 0, "+");
  // Field 3 (second term, right): a long entry keeps 18 characters.
  p.io.keys({" ", " ", " ", "\r"});
  p.io.typed("-1000000000000000000000\r");
  p.io.check([&] {
    EXPECT_EQ(p.st.entryRow, 12);
    EXPECT_EQ(p.st.entryCol0, 34);
    EXPECT_EQ(p.st.entryColMax, 52);
    // The field holds 52 - 34 = 18 characters: the sign, the 1 and 16 zeros. The further zeros are
    // dropped, so the value is -1e16 and not the longer number typed.
    EXPECT_EQ(p.st.entryText, "-10000000000000000");
    EXPECT_EQ(p.st.calcB2, -1e16);
    EXPECT_EQ(p.text(12, 33, 23), " -10000000000000000    ");  // as typed, the rest cleared
    EXPECT_EQ(p.st.calcIm, 2 - 1e16);
  });
  // Field 0 with an empty entry: the value becomes 0.
  p.io.keys({" ", "\r", "\r"});
  p.io.check([&] {
    EXPECT_EQ(p.st.calcA1, 0);
    EXPECT_EQ(p.st.entryColMax, 22);
    EXPECT_EQ(p.st.calcRe, 3);
  });
  p.io.keys({"$"});
  p.calculator();
  EXPECT_EQ(p.st.entryColMax, 79);
}

struct OutOfRangeEntry {
  const char* typed;
  bool fails;    // banner, beep, a second, beep; the field keeps 5
  double value;  // the field afterwards
};

// The limit is that of a double, about 1.8e308, so 99999999E301 is too large although its exponent
// looks small enough. The accepted 1E150 also leaves room for the square taken for the magnitude,
// 1e300.
TEST(CalculatorScreen, EntryBeyondTheDoubleRangeFailsAndKeepsTheField) {
  const OutOfRangeEntry cases[] = {
      {"1E999", true, 5},      {"-1E999", true, 5},  {"99999999E301", true, 5},
      {"1E150", false, 1e150}, {"1E-999", false, 0},  // too small is simply 0
  };
  const std::string banner = "        *******        E R R O R       *******        ";
  for (const OutOfRangeEntry& c : cases) {
    SCOPED_TRACE(c.typed);
    Program p;
    setTerms(p.st, 5, 1, 0, 1, 0, 0, "+");
    int beeps = 0;
    double clock = 0;
    p.io.check([&] {
      beeps = p.io.beeps();
      clock = p.io.clockSeconds();
      EXPECT_EQ(p.st.calcRe, 6);
    });
    p.io.keys({"\r"});
    p.io.typed(std::string(c.typed) + "\r");
    p.io.check([&] {
      // After a refused entry the screen and the state differ: the row shows the text as typed
      // while the field still holds 5.
      EXPECT_EQ(p.st.calcA1, c.value);
      EXPECT_EQ(p.text(10, 3, 1 + static_cast<int>(std::strlen(c.typed))),
                " " + std::string(c.typed));  // as typed
      if (c.fails) {
        EXPECT_EQ(p.io.beeps() - beeps, 2);
        EXPECT_EQ(p.io.clockSeconds() - clock, 1);
        EXPECT_EQ(p.text(14, 3, 55), banner + "i");
        EXPECT_EQ(p.text(16, 3, 55), banner + "f");
        EXPECT_EQ(p.st.calcRe, 6);
        EXPECT_EQ(p.st.calcIm, 1);
      } else {
        EXPECT_EQ(p.io.beeps(), beeps);
        EXPECT_EQ(p.st.calcRe, c.value + 1);
      }
    });
    // The calculator goes on: the next change computes with the kept field.
    p.io.keys({"*"});
    // The second term is 1, so the real part of the product is the first field itself: 5 after a
    // refused entry, otherwise the new value.
    p.io.check([&] { EXPECT_EQ(p.st.calcRe, c.value); });
    p.calculator();
  }
}

// Switching the form does not convert: 3, 4 becomes 3 at 4 degrees, where a conversion would give
// 5 at 53.13. ">" switches the first term and "<" the second, and a second press switches back.
TEST(CalculatorScreen, ModeToggleReadsTheSameNumbersInTheOtherForm) {
  Program p;
  setTerms(p.st, 3, 4, 0, 0, 0, 0, "+");
  p.io.keys({">"});
  p.io.check([&] {
    EXPECT_EQ(p.st.calcModeA, 1);
    EXPECT_EQ(p.text(10, 3, 55), " 3" + std::string(28, ' ') + " 4" + std::string(22, ' ') + "f");
    EXPECT_NEAR(p.st.calcMag, 3, 1e-12);
    EXPECT_NEAR(p.st.calcAngDeg, 4, 1e-9);
  });
  p.io.keys({"<", "<", ">"});
  p.io.check([&] {
    EXPECT_EQ(p.st.calcModeA, 0);
    EXPECT_EQ(p.st.calcModeB, 0);
    EXPECT_EQ(p.text(10, 57, 1), "i");
    EXPECT_EQ(p.text(12, 57, 1), "i");
    EXPECT_EQ(p.st.calcRe, 3);
  });
  p.calculator();
}

// "N" copies the result into the first term and "D" into the second. The copy is followed by a new
// calculation, so the result checked afterwards is already that of the changed terms.
TEST(CalculatorScreen, CopiesTakeTheResultInRectangularForm) {
  Program p;
  // The product 11 - 2i.
  setTerms(p.st, 3, 4, 0, 1, -2, 0, "*");
  p.io.keys({"N"});
  p.io.check([&] {
    EXPECT_EQ(p.st.calcA1, 11);
    EXPECT_EQ(p.st.calcA2, -2);
    EXPECT_EQ(p.text(10, 3, 55), " 11" + std::string(27, ' ') + "-2" + std::string(22, ' ') + "i");
    EXPECT_EQ(p.st.calcRe, 7);  // (11 - 2i)(1 - 2i)
    EXPECT_EQ(p.st.calcIm, -24);
  });
  // A polar first term: the copy makes it rectangular.
  double re = 0, im = 0;
  // Notes the result before the copy key is handled, since the calculation after the copy replaces
  // it.
  auto keepResult = [&] {
    re = p.st.calcRe;
    im = p.st.calcIm;
  };
  p.io.keys({">"});
  p.io.check(keepResult);
  p.io.keys({"N"});
  p.io.check([&] {
    EXPECT_EQ(p.st.calcModeA, 0);
    EXPECT_EQ(p.st.calcA1, re);
    EXPECT_EQ(p.st.calcA2, im);
    EXPECT_EQ(p.text(10, 57, 1), "i");
  });
  p.io.keys({"<"});
  p.io.check(keepResult);
  p.io.keys({"D"});
  p.io.check([&] {
    EXPECT_EQ(p.st.calcModeB, 0);
    EXPECT_EQ(p.st.calcB1, re);
    EXPECT_EQ(p.st.calcB2, im);
    EXPECT_EQ(p.text(12, 57, 1), "i");
  });
  p.calculator();
}

// With the first term i, "E" gives cos 1 + i sin 1 and "L" gives i pi/2, both without regard to
// the second term 5 + 5i. "-" uses it again: 0 - 5 = -5.
TEST(CalculatorScreen, OperatorKeysAndLowerCaseLetters) {
  Program p;
  setTerms(p.st, 0, 1, 0, 5, 5, 0, "+");
  p.io.keys({"E"});
  p.io.check([&] {
    EXPECT_EQ(p.text(11, 28, 3), "EXP");
    EXPECT_NEAR(p.st.calcRe, std::cos(1.0), 1e-15);
  });
  p.io.keys({"L"});
  p.io.check([&] {
    EXPECT_EQ(p.text(11, 28, 3), "LN ");
    EXPECT_NEAR(p.st.calcIm, 2 * std::atan(1.0), 1e-15);
  });
  p.io.keys({"-"});
  std::vector<std::uint8_t> shown;
  int beeps = 0;
  p.io.check([&] {
    EXPECT_EQ(p.text(11, 28, 3), " - ");
    EXPECT_EQ(p.st.calcRe, -5);
    shown = screenPixels(p.fb);
    beeps = p.io.beeps();
  });
  // Letters act in upper case only. These keys, the empty poll and escape must leave pixels,
  // operator, terms and beep count alone.
  p.io.keys({"e", "l", "n", "d", "w", "x", kUp, "", "\x1b"});
  p.io.check([&] {
    EXPECT_EQ(differingPixels(shown, screenPixels(p.fb)), 0);
    EXPECT_EQ(p.st.calcOp, "-");
    EXPECT_EQ(p.st.calcA1, 0);
    EXPECT_EQ(p.io.beeps(), beeps);
  });
  p.calculator();
}

TEST(CalculatorScreen, BannerStaysUntilTheNextChange) {
  Program p;
  setTerms(p.st, 3, 4, 0, 1, -2, 0, "*");
  p.io.keys({" ", " ", "\r"});
  p.io.typed("0\r");  // second term 0 - 2i: result 8 - 6i
  p.io.keys({" ", "\r"});
  p.io.typed("0\r");  // second term 0: result 0
  int beeps = 0;
  p.io.check([&] { beeps = p.io.beeps(); });
  p.io.keys({"/"});
  const std::string banner = "        *******        E R R O R       *******        ";
  p.io.check([&] {
    // Raises the noted count along with the expected beep, so the check after "+" can ask for no
    // further one.
    EXPECT_EQ(p.io.beeps(), ++beeps);
    EXPECT_EQ(p.text(14, 3, 55), banner + "i");
    EXPECT_EQ(p.text(16, 3, 55), banner + "f");
    EXPECT_EQ(p.st.calcRe, 0);  // the last result stays
    EXPECT_EQ(p.st.calcIm, 0);
  });
  p.io.keys({"+"});
  p.io.check([&] {
    EXPECT_EQ(p.io.beeps(), beeps);
    // The second term is 0 by now, so the sum is 3 + 4i with magnitude 5, and both rows are
    // written over the banner.
    EXPECT_EQ(p.text(14, 3, 2), " 3");
    EXPECT_EQ(p.text(16, 3, 2), " 5");
  });
  p.calculator();
}

// Looks for an escape byte in the printer output, then moves the selection to show that the
// calculator's loop still runs, still draws on the whole screen and erases the old underline.
TEST(CalculatorScreen, HardcopyPrintsTheCalculatorAndLeavesItUsable) {
  Program p;
  p.io.keys({"W", "", "E", ""});
  p.io.check([&] {
    EXPECT_NE(p.io.printerBytes().find("\x1b"), std::string::npos);
    EXPECT_EQ(p.text(3, 18, 26), "COMPLEX NUMBERS CALCULATOR");
  });
  p.io.keys({" "});
  p.io.check([&] {
    EXPECT_EQ(p.fb.viewportX0(), 0);
    EXPECT_EQ(p.underlinedField(), 1);
    EXPECT_EQ(p.fb.screenPixel(110, 142), 0);
  });
  p.io.keys({"w"});
  p.io.check([&] { EXPECT_EQ(p.text(3, 18, 26), "COMPLEX NUMBERS CALCULATOR"); });
  p.calculator();
}

// The key stays marked and the tuning step stays at 100 while the calculator handles its own keys,
// here a space. After "$" the main loop takes the waiting key and the step becomes 10, which is
// why this test needs runLoop.
TEST(CalculatorScreen, FunctionKeysPressedWhileOpenActAfterItCloses) {
  Program p;
  p.io.idle(2);
  p.io.keys({"$", ""});
  p.io.fkey(7);
  p.io.keys({"", " "});
  p.io.check([&] {
    EXPECT_EQ(p.st.tuneStep, 100);
    EXPECT_TRUE(p.io.functionKeyMarked(7));
    EXPECT_EQ(p.st.calcField, 1);
  });
  p.io.keys({"$", "", ""});
  p.io.check([&] {
    EXPECT_EQ(p.st.tuneStep, 10);
    EXPECT_FALSE(p.io.functionKeyMarked(7));
  });
  runLoop(p.st, p.io);
}

}  // namespace
}  // namespace vtr::test
