// The calculator's arithmetic: the six operations with their operand order,
// polar input, the angle rules of "L" and of the result, the refused and the
// failing calculations, and the result rows on the screen.
#include "calculator/calculator_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "state/message_table.h"

namespace vtr::test {
namespace {

// Checks complex arithmetic at two levels. Tables of operands pass through settingsOf into
// calcCompute, whose returned status, parts, magnitude and angle are compared with expected
// values. The fixture tests further down run calcEvaluate on a whole ProgramState instead, and
// read the outcome from the state, the character cells of rows 14 and 16, the beep count and the
// platform's clock. Both levels fill their terms through applyOperands, so a row of operands means
// the same in each.
const double kPi = 4 * std::atan(1.0);

// Two terms as number pairs: with mode 0 a pair is real and imaginary part, with mode 1 it is
// magnitude and angle in degrees. "L" and "E" work on the first term alone, which is why some
// cases put stray values such as 9, 9 in the second.
struct Operands {
  double a1, a2, modeA, b1, b2, modeB;
  const char* op;
};

// Takes the settings base, so the same function fills a bare SettingsFields and the ProgramState
// of the fixture.
void applyOperands(SettingsFields& s, const Operands& o) {
  s.calcA1 = o.a1;
  s.calcA2 = o.a2;
  s.calcModeA = o.modeA;
  s.calcB1 = o.b1;
  s.calcB2 = o.b2;
  s.calcModeB = o.modeB;
  s.calcOp = o.op;
}

SettingsFields settingsOf(const Operands& o) {
  SettingsFields s;
  applyOperands(s, o);
  return s;
}

// A tol of 0 demands exact equality, used where the result must come out without rounding. The exp
// case needs 1e-6 because 3.14159265 falls about 3.6e-9 short of pi, which moves the angle by
// about 2e-7 degrees.
struct ResultCase {
  const char* name;
  Operands in;
  double re, im, mag, angDeg;
  double tol;
};

// The product traces as (3 + 4i)(1 - 2i) = 3 - 6i + 4i + 8 = 11 - 2i, with magnitude sqrt(125) and
// an angle of -10.305 degrees, reported as 349.695. The imaginary part of a logarithm follows the
// same rule in radians: ln(-2i) has 1.5 pi, not -0.5 pi.
TEST(CalculatorArithmetic, Results) {
  const ResultCase cases[] = {
      {"product",
       {3, 4, 0, 1, -2, 0, "*"},
       11,
       -2,
       std::sqrt(125.0),
       360 + std::atan(-2.0 / 11) * 180 / kPi,
       1e-12},
      {"quotient is first over second", {1, 0, 0, 0, 1, 0, "/"}, 0, -1, 1, 270, 0},
      {"quotient order", {4, 2, 0, 2, 0, 0, "/"}, 2, 1, std::sqrt(5.0), std::atan(0.5) * 180 / kPi, 1e-12},
      {"difference is first minus second",
       {5, 1, 0, 2, 3, 0, "-"},
       3,
       -2,
       std::sqrt(13.0),
       360 + std::atan(-2.0 / 3) * 180 / kPi,
       1e-12},
      {"sum", {1.5, -2, 0, -0.5, 7, 0, "+"}, 1, 5, std::sqrt(26.0), std::atan(5.0) * 180 / kPi, 1e-12},
      {"polar first term 2 at 90", {2, 90, 1, 0, 0, 0, "+"}, 0, 2, 2, 90, 1e-9},
      {"polar second term, negative magnitude flips",
       {0, 0, 0, -2, 30, 1, "+"},
       -std::sqrt(3.0),
       -1,
       2,
       210,
       1e-9},
      {"ln of -1", {-1, 0, 0, 9, 9, 0, "L"}, 0, kPi, kPi, 90, 1e-15},
      {"ln of -2i",
       {0, -2, 0, 0, 0, 0, "L"},
       std::log(2.0),
       1.5 * kPi,
       std::hypot(std::log(2.0), 1.5 * kPi),
       std::atan(1.5 * kPi / std::log(2.0)) * 180 / kPi,
       1e-12},
      {"ln of 1 - i lands in the fourth quadrant",
       {1, -1, 0, 0, 0, 0, "L"},
       0.5 * std::log(2.0),
       1.75 * kPi,
       std::hypot(0.5 * std::log(2.0), 1.75 * kPi),
       std::atan(3.5 * kPi / std::log(2.0)) * 180 / kPi,
       1e-12},
      {"exp of pi i", {0, 3.14159265, 0, 5, 5, 0, "E"}, -1, 0, 1, 180, 1e-6},
      {"exactly zero", {2, -3, 0, 2, -3, 0, "-"}, 0, 0, 0, 0, 0},
      {"negative real axis", {-3, 0, 0, 0, 0, 0, "+"}, -3, 0, 3, 180, 0},
      {"third quadrant", {-1, -1, 0, 0, 0, 0, "+"}, -1, -1, std::sqrt(2.0), 225, 1e-12},
      {"tiny negative imaginary part stays below 360",
       {1, -1e-9, 0, 0, 0, 0, "+"},
       1,
       -1e-9,
       1,
       360 - 1e-9 * 180 / kPi,
       1e-9},
      {"an angle that rounds to 360 is 0", {1, -1e-20, 0, 0, 0, 0, "+"}, 1, -1e-20, 1, 0, 0},
      {"underflowing exponential is zero", {-1000, 0, 0, 0, 0, 0, "E"}, 0, 0, 0, 0, 0},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CalcResult r = calcCompute(settingsOf(c.in), CalculatorFields{});
    // The assertion leaves the whole test, so a bad status also stops the cases after it.
    ASSERT_EQ(r.status, CalcStatus::Ok);
    EXPECT_NEAR(r.re, c.re, c.tol);
    EXPECT_NEAR(r.im, c.im, c.tol);
    EXPECT_NEAR(r.mag, c.mag, c.tol);
    EXPECT_NEAR(r.angDeg, c.angDeg, c.tol);
    // The range is half open: a full turn must be reported as 0, even when a tiny negative angle
    // plus 360 rounds up to 360.
    EXPECT_GE(r.angDeg, 0);
    EXPECT_LT(r.angDeg, 360);
  }
}

TEST(CalculatorArithmetic, PolarInputUsesDegreesAndKeepsMagnitude) {
  // 3 at 4 degrees, the reading of 3, 4 after ">".
  const CalcResult r = calcCompute(settingsOf({3, 4, 1, 0, 0, 0, "+"}), CalculatorFields{});
  ASSERT_EQ(r.status, CalcStatus::Ok);
  EXPECT_NEAR(r.re, 3 * std::cos(4 * kPi / 180), 1e-12);
  EXPECT_NEAR(r.im, 3 * std::sin(4 * kPi / 180), 1e-12);
  EXPECT_NEAR(r.mag, 3, 1e-12);
  EXPECT_NEAR(r.angDeg, 4, 1e-9);
}

struct ErrorCase {
  const char* name;
  Operands in;
  CalcStatus status;
};

// A zero divisor or logarithm argument has its own status; overflow gives Failed. Intermediate
// values count too: 1 / 1e200 would fit in a double, but the square of the divisor, 1e400, does
// not. In the same way 1e10 / 1e-300 overflows on the way to the angle although both parts are
// ordinary numbers.
TEST(CalculatorArithmetic, RefusedAndFailingCalculations) {
  const ErrorCase cases[] = {
      {"division by zero", {1, 2, 0, 0, 0, 0, "/"}, CalcStatus::ZeroDivisor},
      {"division by a polar zero", {1, 2, 0, 0, 45, 1, "/"}, CalcStatus::ZeroDivisor},
      {"logarithm of zero", {0, 0, 0, 1, 1, 0, "L"}, CalcStatus::ZeroLogarithm},
      {"exponential overflows", {1000, 0, 0, 0, 0, 0, "E"}, CalcStatus::Failed},
      {"exponential overflows at a zero cosine", {1000, kPi / 2, 0, 0, 0, 0, "E"}, CalcStatus::Failed},
      {"product overflows", {1e200, 0, 0, 1e200, 0, 0, "*"}, CalcStatus::Failed},
      {"divisor square overflows", {1, 0, 0, 1e200, 0, 0, "/"}, CalcStatus::Failed},
      {"logarithm argument square overflows", {1e200, 1, 0, 0, 0, 0, "L"}, CalcStatus::Failed},
      {"logarithm angle quotient overflows", {1e-300, 1e10, 0, 0, 0, 0, "L"}, CalcStatus::Failed},
      {"magnitude square overflows", {1e200, 0, 0, 1e200, 0, 0, "+"}, CalcStatus::Failed},
      {"angle quotient overflows", {1e-300, 1e10, 0, 0, 0, 0, "+"}, CalcStatus::Failed},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(calcCompute(settingsOf(c.in), CalculatorFields{}).status, c.status);
  }
}

// Only the two parts are set in the last result, so the magnitude of 5 has to be computed from 3
// and -4 rather than carried over.
TEST(CalculatorArithmetic, UnknownOperatorKeepsTheLastResult) {
  CalculatorFields last;
  last.calcRe = 3;
  last.calcIm = -4;
  const CalcResult r = calcCompute(settingsOf({1, 1, 0, 1, 1, 0, "?"}), last);
  ASSERT_EQ(r.status, CalcStatus::Ok);
  EXPECT_EQ(r.re, 3);
  EXPECT_EQ(r.im, -4);
  EXPECT_EQ(r.mag, 5);
}

// --- the result rows ---

class CalcEvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fillMessages(st.messages, "E");
    fb().setMode();
  }
  Framebuffer& fb() { return io.display(); }
  // Reads len character cells starting at col, so blanks and leftovers of earlier output are part
  // of the comparison.
  std::string text(int row, int col, int len) {
    std::string s;
    for (int c = col; c < col + len; ++c) s += static_cast<char>(fb().cellChar(row, c));
    return s;
  }
  void set(const Operands& o) { applyOperands(st, o); }

  std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
  // Bound to the object that state owns, so it must stay declared after state: members are
  // initialised in declaration order.
  ProgramState& st = *state;
  HeadlessPlatform io;
};

TEST_F(CalcEvaluateTest, ResultRowsInPlainDecimalText) {
  set({3, 4, 0, 1, -2, 0, "*"});
  calcEvaluate(st, io);
  EXPECT_EQ(st.calcRe, 11);
  EXPECT_EQ(st.calcIm, -2);
  EXPECT_NEAR(st.calcMag, 11.18034, 1e-5);
  EXPECT_NEAR(st.calcAngDeg, 349.7, 0.01);
  // The real part starts in column 3 with a place for its sign, the imaginary part in column 33,
  // and the form letter stands in column 57: 3 + 27 + 2 + 22 + 1 = 55 cells.
  EXPECT_EQ(text(14, 3, 55), " 11" + std::string(27, ' ') + "-2" + std::string(22, ' ') + "i");
  EXPECT_EQ(text(16, 3, 18), " 11.18033988749895");
  EXPECT_EQ(text(16, 29, 1), "m");
  EXPECT_EQ(text(16, 33, 9), " 349.6951");
  EXPECT_EQ(text(16, 57, 1), "f");
  EXPECT_EQ(io.beeps(), 0);
}

// The first calculation puts a long magnitude and an angle on row 16, so the blanks expected after
// the second prove that old digits are erased. The stored angle is 0 all the same.
TEST_F(CalcEvaluateTest, ZeroResultLeavesTheAngleFieldBlank) {
  set({3, 4, 0, 1, -2, 0, "*"});
  calcEvaluate(st, io);
  set({2, 2, 0, 2, 2, 0, "-"});
  calcEvaluate(st, io);
  EXPECT_EQ(text(16, 3, 55), " 0" + std::string(24, ' ') + "m" + std::string(27, ' ') + "f");
  EXPECT_EQ(st.calcAngDeg, 0);
}

struct BannerCase {
  const char* name;
  Operands in;
  int beeps;
  double pausedSeconds;
};

// The two zero cases beep once without delay; an overflow beeps twice and lets one second pass on
// the platform's clock. A good product comes before each failure, so there are known results to
// keep and old text for the banner to cover.
TEST_F(CalcEvaluateTest, ErrorsShowTheBannerAndLeaveTheResult) {
  const BannerCase cases[] = {
      {"division by zero", {1, 2, 0, 0, 0, 0, "/"}, 1, 0},
      {"logarithm of zero", {0, 0, 0, 1, 1, 0, "L"}, 1, 0},
      {"overflowing exponential", {1000, 0, 0, 0, 0, 0, "E"}, 2, 1},
      {"overflowing product", {1e200, 1, 0, 1e200, 1, 0, "*"}, 2, 1},
  };
  const std::string banner = "        *******        E R R O R       *******        ";
  for (const BannerCase& c : cases) {
    SCOPED_TRACE(c.name);
    set({3, 4, 0, 1, -2, 0, "*"});
    calcEvaluate(st, io);
    // Copies just the calculator part of the state, as it stands before the failing calculation.
    const CalculatorFields before = st;
    const int beeps0 = io.beeps();
    const double clock0 = io.clockSeconds();
    set(c.in);
    calcEvaluate(st, io);
    EXPECT_EQ(io.beeps() - beeps0, c.beeps);
    EXPECT_EQ(io.clockSeconds() - clock0, c.pausedSeconds);
    EXPECT_EQ(text(14, 3, 55), banner + "i");
    EXPECT_EQ(text(16, 3, 55), banner + "f");
    EXPECT_EQ(st.calcRe, before.calcRe);
    EXPECT_EQ(st.calcIm, before.calcIm);
    EXPECT_EQ(st.calcMag, before.calcMag);
    EXPECT_EQ(st.calcAngDeg, before.calcAngDeg);
  }
}

// Refills the table that SetUp filled in English. The terms keep their defaults, and the test
// relies on a division of those defaults failing.
TEST_F(CalcEvaluateTest, ItalianBannerLeavesTheFormLetters) {
  fillMessages(st.messages, "I");
  calcEvaluate(st, io);
  st.calcOp = "/";
  calcEvaluate(st, io);
  EXPECT_EQ(text(14, 3, 55), "        *******       E R R O R E       *******       i");
  EXPECT_EQ(text(16, 3, 55), "        *******       E R R O R E       *******       f");
}

}  // namespace
}  // namespace vtr::test
