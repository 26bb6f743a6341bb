// Preferred values: the tables against the construction of the standard,
// and the rounding to the nearest member.
#include "rf/e_series.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace vtr {
namespace {

std::vector<double> decade(ESeries s) {
  const auto d = eSeriesDecade(s);
  return {d.begin(), d.end()};
}

// E96 is 10^(i/96) rounded to three significant digits, without exception.
TEST(ESeries, E96IsTheRoundedGeometricSeries) {
  const auto e96 = decade(ESeries::E96);
  ASSERT_EQ(e96.size(), 96u);
  for (int i = 0; i < 96; ++i) {
    EXPECT_DOUBLE_EQ(e96[i], std::round(100 * std::pow(10.0, i / 96.0)) / 100) << "member " << i;
  }
}

// E24 is 10^(i/24) rounded to two digits except for eight historical values
// (2.7 3.0 3.3 3.6 3.9 4.3 4.7 one step up, 8.2 one step down); E12 and E6
// take every second member of the series above them.
TEST(ESeries, E24E12E6FollowTheStandard) {
  const auto e24 = decade(ESeries::E24);
  ASSERT_EQ(e24.size(), 24u);
  for (int i = 0; i < 24; ++i) {
    double v = std::round(10 * std::pow(10.0, i / 24.0)) / 10;
    if (i >= 10 && i <= 16) v += 0.1;
    if (i == 22) v -= 0.1;
    EXPECT_NEAR(e24[i], v, 1e-12) << "member " << i;
  }
  const auto e12 = decade(ESeries::E12);
  const auto e6 = decade(ESeries::E6);
  ASSERT_EQ(e12.size(), 12u);
  ASSERT_EQ(e6.size(), 6u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(e12[i], e24[2 * i]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(e6[i], e12[2 * i]);
}

TEST(ESeries, RoundsToTheNearestMemberByRatio) {
  struct Case {
    double value;
    ESeries series;
    double expected;
  };
  const Case cases[] = {
      {4.6, ESeries::E12, 4.7},
      {15.9155, ESeries::E12, 15},
      {0.0795775, ESeries::E12, 0.082},
      {0.0123, ESeries::E12, 0.012},
      {4.65e-12, ESeries::E24, 4.7e-12},
      {96, ESeries::E12, 100},  // past the last member: the next decade's 1.0
      {9.8, ESeries::E96, 9.76},
      {9.9, ESeries::E96, 10},
      {1000, ESeries::E6, 1000},  // an exact power of ten
      {5.7, ESeries::E6, 6.8},    // above sqrt(4.7 * 6.8) = 5.653, below 5.75
      {5.6, ESeries::E6, 4.7},
      {1234567, ESeries::E96, 1240000},
  };
  for (const Case& c : cases) {
    const auto r = roundToESeries(c.value, c.series);
    ASSERT_TRUE(r) << c.value;
    EXPECT_NEAR(*r, c.expected, 1e-12 * c.expected) << c.value << " in " << eSeriesName(c.series);
  }
}

TEST(ESeries, RefusesValuesWithoutAMember) {
  for (double v :
       {0.0, -4.7, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(roundToESeries(v, ESeries::E12)) << v;
  }
}

TEST(ESeries, ByName) {
  EXPECT_EQ(eSeriesByName("E6"), ESeries::E6);
  EXPECT_EQ(eSeriesByName("e12"), ESeries::E12);
  EXPECT_EQ(eSeriesByName("E24"), ESeries::E24);
  EXPECT_EQ(eSeriesByName("E96"), ESeries::E96);
  for (const char* bad : {"", "E", "E10", "E192", "12", "E12x"}) EXPECT_FALSE(eSeriesByName(bad)) << bad;
  EXPECT_EQ(eSeriesName(ESeries::E96), "E96");
}

}  // namespace
}  // namespace vtr
