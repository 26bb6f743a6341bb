// The number reader: the entry rule, file items and whole-text values, each
// read by the one grammar with its own acceptance.
#include "core/number_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace vtr {
namespace {

struct TextCase {
  const char* text;
  double value;
};

TEST(ValueOfText, ReadsTheEntryRule) {
  const TextCase cases[] = {
      {"47", 47},
      {"4.7E3", 4700},
      {"1e-6", 0.000001},
      {"-.5", -0.5},
      {"5-3", 5},
      {"1.2.3", 1.2},
      {"", 0},
      {"-", 0},
      {"E5", 0},
      {".", 0},
      {"-.E5", 0},
      {"007", 7},
      {"0.000", 0},
      {"1E", 1},
      {"1E-", 1},
      {"2E-3x", 0.002},
      {"1E5E3", 100000},
      {"--5", 0},
      {"1e22", 1e22},
      {"123456789012345678", 123456789012345678.0},
      // Forms other readers take but the entry rule does not.
      {"+5", 0},
      {"1E+3", 1},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {" 5", 0},
      {"1D3", 1},
      // Out of the double range: no usable number, never an infinity.
      {"1E999", 0},
      {"-1E999", 0},
      {"1E-999", 0},
      {"9E99999999999999", 0},
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
      {"1.7976931348623159E308", 0},  // rounds past the largest double
      {"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062328E-324", std::numeric_limits<double>::denorm_min()},  // just above half
      {"2.4703282292062327E-324", 0},                                          // just below half
      // Ties to even and a digit far beyond the tie.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740993.00000000000000000001", 9007199254740994.0},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valueOfText(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ValueOfText, NeverGivesNegativeZero) {
  for (const char* t : {"-0", "-0.0", "-1E-999", "-0E5"}) {
    EXPECT_FALSE(std::signbit(valueOfText(t))) << t;
  }
}

TEST(ValueOfText, ManyDigitsAreReadExactly) {
  // 900 digits: beyond the digits kept, only "is anything left" matters.
  std::string t = "0." + std::string(899, '3');
  EXPECT_EQ(valueOfText(t), 1.0 / 3.0);
  std::string big = "1" + std::string(300, '0');
  EXPECT_EQ(valueOfText(big), 1e300);
}

TEST(ValueOfFileItem, ReadsFileNumbers) {
  const TextCase cases[] = {
      {" 1E+020", 1e20},
      {"1.5D3", 1500},
      {"-2.5d-2", -0.025},
      {"1 2", 12},
      {"+7", 7},
      {"\t3", 3},
      {" .5 ", 0.5},
      {" 4.699999809265137", 4.699999809265137},
      {"-9.999999999999999E+022", -9.999999999999999e22},
      {"x1", 0},
      {"1E999", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valueOfFileItem(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ValueOfFileItem, RoundTripsEveryDouble) {
  // Shortest and 17-digit texts of random doubles read back bit for bit.
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 4000; ++i) {
    const double v = std::bit_cast<double>(rng());
    if (!std::isfinite(v) || v == 0) continue;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    ASSERT_EQ(valueOfFileItem(std::string(buf, r.ptr)), v) << std::string(buf, r.ptr);
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 16);
    ASSERT_EQ(valueOfFileItem(std::string(buf, r.ptr)), v) << std::string(buf, r.ptr);
  }
}

// Command-line values and Touchstone numbers: the whole text or nothing,
// and nothing for a value out of the double range.
TEST(WholeNumber, AcceptsOnlyACompleteFiniteNumber) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"47", 47},
      {"+2.5", 2.5},
      {"-1e3", -1000},
      {"1E+3", 1000},
      {".5", 0.5},
      {"5.", 5},
      {"0", 0},
      {"-0", 0},
      {"1e-310", 1e-310},  // a subnormal value is still a value
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"+-1", std::nullopt},
      {"++1", std::nullopt},
      {"--1", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"2E-3x", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1D3", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"1E999", std::nullopt},
      {"-1E999", std::nullopt},
      {"1E-999", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> got = wholeNumber(c.text);
    EXPECT_EQ(got, c.value) << '"' << c.text << '"';
    if (got && *got == 0) {
      EXPECT_FALSE(std::signbit(*got)) << '"' << c.text << "\" reads as -0";
    }
  }
}

TEST(ScanNumber, TellsOverflowFromUnderflow) {
  for (NumberRules rules : {kTypedNumber, kFileNumber}) {
    const ScannedNumber big = scanNumber("1E999", rules), tiny = scanNumber("1E-999", rules),
                        zero = scanNumber("0E-999", rules);
    EXPECT_TRUE(big.found && big.overflow && !big.underflow);
    EXPECT_TRUE(tiny.found && tiny.underflow && !tiny.overflow);
    EXPECT_TRUE(zero.found && !zero.underflow && !zero.overflow);
    EXPECT_EQ(big.value, 0);
  }
}

}  // namespace
}  // namespace vtr
