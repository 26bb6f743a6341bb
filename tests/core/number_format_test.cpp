// Plain decimal text, the print pictures and the digit nudges.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "core/number_format.h"

namespace vtr {
namespace {

struct PlainCase {
  double value;
  const char* text;
};

// The first character is the sign position, a blank or a minus, and a zero before the point is
// dropped. At most 16 significant digits of the stored value are shown, not the shortest text that
// reads back: the double nearest 1e23 lies just below it and so shows as 9.999999999999999E+022.
TEST(PlainDecimal, WritesThePlainText) {
  const PlainCase cases[] = {
      {47, " 47"},
      {-5, "-5"},
      {0, " 0"},
      {-0.0, " 0"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {0.1, " .1"},
      {2.5, " 2.5"},
      {123.456, " 123.456"},
      {9.99996, " 9.99996"},
      {0.05, " 5E-002"},
      {0.0123, " 1.23E-002"},
      {1e20, " 1E+020"},
      {1e-300, " 1E-300"},
      {-1e23, "-9.999999999999999E+022"},
      {4503599627370495.0, " 4503599627370495"},        // whole, below 2^52
      {4503599627370496.0, " 4.503599627370496E+015"},  // 2^52
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},
      {0.09999999999999999, " 9.999999999999999E-002"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465E-324"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plainDecimal(c.value), c.text) << c.value;
  }
}

// The single is widened to double before its digits are taken, so the error of the single shows:
// 4.7f is stored as 4.69999980926513671875 and gives 4.699999809265137 at 16 digits.
TEST(PlainDecimal, SinglePrecisionShowsTheStoredValue) {
  EXPECT_EQ(plainDecimalSingle(4.7f), " 4.699999809265137");
  EXPECT_EQ(plainDecimalSingle(0.1f), " .1000000014901161");
  EXPECT_EQ(plainDecimalSingle(4.99f), " 4.989999771118164");
  EXPECT_EQ(plainDecimalSingle(999.0f), " 999");
  EXPECT_EQ(plainDecimalSingle(-0.5f), "-.5");
  EXPECT_EQ(plainDecimalSingle(1e20f), " 1.000000020040877E+020");
}

struct PictureCase {
  const char* picture;
  double value;
  const char* text;
};

// A picture fixes the column width: each # is a digit place, the plus floats to just before the
// first digit, and ^^^^ holds the exponent. With two places before the point the exponent drops by
// one to fill both, so -6.0206 becomes -60.206E-01. A fixed picture rounds the 16-digit decimal
// text rather than the binary value; 0.285 is stored slightly below itself and would otherwise
// give 0.28.
TEST(FormatPicture, PrintsThePictures) {
  const PictureCase cases[] = {
      // Readouts
      {"+#.####^^^^", 50, "+5.0000E+01"},
      {"+#.####^^^^", -0.02, "-2.0000E-02"},
      {"+#.####^^^^", 0, "+0.0000E+00"},
      {"+#.####^^^^", -0.0, "+0.0000E+00"},
      {"+#.####^^^^", 1e23, "+1.0000E+23"},
      {"+#.####^^^^", 9.9999999e22, "+1.0000E+23"},
      {"+#.####^^^^", 9.99999e24, "+1.0000E+25"},
      {"+#.####^^^^", 9.99996, "+1.0000E+01"},  // rounding carries into the exponent
      {"+#.####^^^^", 0.123456, "+1.2346E-01"},
      {"+###.##", 270, "+270.00"},
      {"+###.##", 45, " +45.00"},
      {"+###.##", 0, "  +0.00"},
      {"+###.##", 359.999, "+360.00"},
      {"+###.##", 0.125, "  +0.13"},  // half away from zero
      {"+###.##", -0.125, "  -0.13"},
      {"+###.##", 0.285, "  +0.29"},  // on the 16-digit value .2850000000000000
      {"+###.##", -0.001, "  -0.00"},
      {"+##.###^^^^", -20, "-20.000E+00"},
      {"+##.###^^^^", -6.0206, "-60.206E-01"},
      {"+##.###^^^^", -1e23, "-10.000E+22"},
      {"+##.###^^^^", 0, " +0.000E+00"},
      {"+##.###^^^^", -0.00123, "-12.300E-04"},
      // Element list, schematic, printout, start point
      {"+#.##^^^^", 47, "+4.70E+01"},
      {"+#.##^^^^", 0.1, "+1.00E-01"},
      {"+#.###^^^^", 47, "+4.700E+01"},
      {"+#.###^^^^", 999.99 * 1.0002, "+1.000E+03"},
      {"+#.###^^^^", 4.80095989, "+4.801E+00"},
      {"+#.######^^^^", 0.5, "+5.000000E-01"},
      {"+###.####", 123.45678, "+123.4568"},
      {"+###.####", 7.5, "  +7.5000"},
      // f0 and Z0
      {"#######.####", 14.5, "     14.5000"},
      {"#######.####", 0.5, "      0.5000"},
      {"#######.####", -5, "     -5.0000"},
      {"#######.####", 1234567.0, "1234567.0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
  }
}

// "+###.##" has seven columns. 1234.5 gives up one decimal and 123456 both, along with the point;
// 1234567 would need eight columns with its sign, so it goes to exponent form. For 9.99996e99 the
// rounding comes first and carries the exponent to 100, and only then is a decimal given up for
// the third exponent digit.
TEST(FormatPicture, ValuesTooLargeKeepTheWidth) {
  const PictureCase cases[] = {
      // Fixed pictures drop decimals, then switch to exponent form.
      {"+###.##", 1234.5, "+1234.5"},
      {"+###.##", 123456, "+123456"},
      {"+###.##", 1234567, " +1E+06"},
      {"+###.##", -99999.9, "-100000"},
      {"#######.####", 12345678.25, "12345678.250"},
      {"#######.####", 1234567890123.0, "1.234568E+12"},
      {"#######.####", -1e300, "-1.0000E+300"},
      // A three-digit exponent takes the place of the last decimal.
      {"+#.####^^^^", 1e150, "+1.000E+150"},
      {"+#.####^^^^", -1e-300, "-1.000E-300"},
      {"+#.####^^^^", 9.99996e99, "+1.000E+100"},
      {"+#.##^^^^", 1e300, "+1.0E+300"},
      {"+##.###^^^^", -1e200, "-10.00E+199"},
  };
  for (const auto& c : cases) {
    const std::string s = formatPicture(c.picture, c.value);
    EXPECT_EQ(s, c.text) << c.picture << " " << c.value;
    // Output is laid out in fixed columns, so a value that does not fit must lose precision and
    // not push its neighbours along.
    EXPECT_EQ(s.size(), std::string(c.picture).size()) << c.picture << " " << c.value;
  }
}

// Both words are set to the right in the full picture width, 11 and 7 columns here; NaN gets no
// sign even where the picture has a plus.
TEST(FormatPicture, NonFiniteValuesDoNotBreakTheField) {
  EXPECT_EQ(formatPicture("+#.####^^^^", std::numeric_limits<double>::infinity()), "       +Inf");
  EXPECT_EQ(formatPicture("+###.##", std::nan("")), "    NaN");
}

TEST(FormatPicture, ThePictureFieldsCombine) {
  // Pictures not used by the program follow the same language.
  EXPECT_EQ(formatPicture("##.##", 3.14159), " 3.14");
  // With no digit place before the point, the leading zero is left out.
  EXPECT_EQ(formatPicture("+.##", 0.5), "+.50");
  EXPECT_EQ(formatPicture("###", 42), " 42");
  // Without a plus, one of the two places before the point is kept for the sign even when the
  // value is positive, so 47 is scaled to 4.70E+01 and not 47.00E+00.
  EXPECT_EQ(formatPicture("##.##^^^^", 47), " 4.70E+01");  // first position for the sign
  EXPECT_EQ(formatPicture("##.##^^^^", -47), "-4.70E+01");
}

// The value is multiplied by 0.999 when the fourth character of its plain text, counting the sign
// position as the first, is a 9. " 999" qualifies and becomes 998.001.
TEST(ListNudge, AdjustsThreeDigitValues) {
  EXPECT_EQ(listNudge(999.0f), 999.0f * 0.999f);
  EXPECT_EQ(formatPicture("+#.##^^^^", listNudge(999.0f)), "+9.98E+02");
  // 4.99 has its 9 at position 4 as well, yet the product 4.98501 still rounds to 4.99 at two
  // decimals.
  const float n = listNudge(4.99f);
  EXPECT_NEAR(n, 4.98501, 1e-5);
  EXPECT_EQ(formatPicture("+#.##^^^^", n), "+4.99E+00");
  // These have a digit other than 9 at position 4, as in " 100", or a text too short to reach it,
  // as in " 47".
  for (float unchanged : {100.0f, 47.0f, 0.1f, -5.0f}) {
    EXPECT_EQ(listNudge(unchanged), unchanged) << unchanged;
  }
  EXPECT_EQ(listNudge(9.99e-5f), 9.99e-5f * 0.999f);  // " 9.99E-05": position 4 is 9
}

TEST(ListNudge, TypedValuesShowAsTyped) {
  // The digits come from the 7 significant digits the single holds, not
  // from its binary value (0.7f is 0.699999988...).
  struct Case {
    float v;
    const char* shown;
  };
  // Taken from the binary value, the text of 0.7f would begin " .69", with a 9 at position 4, and
  // the nudge would show 6.99E-01 for a typed 0.7.
  const Case cases[] = {{0.7f, "+7.00E-01"},  {0.01f, "+1.00E-02"},      {0.0001f, "+1.00E-04"},
                        {4.7f, "+4.70E+00"},  {-4.7f, "-4.70E+00"},      {0.3f, "+3.00E-01"},
                        {1e20f, "+1.00E+20"}, {12345678.0f, "+1.23E+07"}};
  for (const Case& c : cases) {
    EXPECT_EQ(formatPicture("+#.##^^^^", listNudge(c.v)), c.shown) << c.v;
  }
}

// The readout looks at position 7 of the plain text. " 9.99996" has a 9 there and is multiplied by
// 1.00002, while " .25" ends before it. 1.599999e308 also has a 9 there, but doubling it would
// overflow to infinity, so it is returned as it came.
TEST(ReadoutNudge, AdjustsFiveDigitValues) {
  const double n = readoutNudge(9.99996);
  EXPECT_DOUBLE_EQ(n, 9.99996 * 1.00002);
  EXPECT_EQ(formatPicture("+#.####^^^^", n), "+1.0000E+01");
  EXPECT_EQ(readoutNudge(0.25), 0.25);
  EXPECT_EQ(readoutNudge(123456.0), 123456.0);  // text " 123456": position 7 is 6
  EXPECT_EQ(readoutNudge(123459.0, kDecibelFactor), 123459.0 * 1.0002);
  // A product beyond the double range leaves the value alone.
  EXPECT_EQ(readoutNudge(1.599999e308, 2.0), 1.599999e308);
}

TEST(ReadoutNudge, PrintNudgeLooksAtPosition6) {
  // 4.7999999 (" 4.7999999": position 6 is 9) prints as +4.801E+00.
  const double n = digitNudge(4.7999999, 6, 1.0002);
  EXPECT_EQ(n, 4.7999999 * 1.0002);
  EXPECT_EQ(formatPicture("+#.###^^^^", n), "+4.801E+00");
  // The text " 4.7" has only four characters, so there is no sixth to test.
  EXPECT_EQ(digitNudge(4.7, 6, 1.0002), 4.7);
  EXPECT_EQ(formatPicture("+#.###^^^^", digitNudge(999.99, 6, 1.0002)), "+1.000E+03");
  // Positions count from 1. The factor 2 would make a wrongly applied nudge plain to see.
  EXPECT_EQ(digitNudge(9.0, 0, 2.0), 9.0);  // no position 0
}

}  // namespace
}  // namespace vtr
