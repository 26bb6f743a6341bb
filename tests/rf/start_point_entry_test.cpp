// The start point as the entries form it: the two-value entry and a new f0.
#include <gtest/gtest.h>

#include <cmath>

#include "rf/start_point.h"

namespace vtr {
namespace {

TEST(StartPointEntry, TheUnitGivesTheModeAndTheValuesTheirGamma) {
  struct Case {
    bool admittance;
    std::size_t unit;
    double mode;
  };
  for (const Case c : {Case{false, 0, 1}, Case{false, 1, 2}, Case{false, 2, 3}, Case{true, 0, 1},
                       Case{true, 1, 4}, Case{true, 2, 5}})
    EXPECT_EQ(enteredStartMode(c.admittance, c.unit), c.mode) << c.admittance << " " << c.unit;

  // R = 50 ohm in series with X = 50 ohm at Z0 = 50: z = 1 + j, Gamma = (1 + 2j) / 5.
  StartPoint s;
  s.unit = 'X';
  s.value1 = 50;
  s.value2 = 50;
  s.susceptance = 7;  // the other form's value stays
  enteredStartPoint(s, false, 100, 50);
  EXPECT_EQ(s.reactance, 50);
  EXPECT_EQ(s.susceptance, 7);
  EXPECT_NEAR(s.gamma.re, 0.2, 1e-15);
  EXPECT_NEAR(s.gamma.im, 0.4, 1e-15);

  // G = -1/Z0 with B = 0 is -Z0: no reflection coefficient, its parts NaN.
  StartPoint minusZ0;
  minusZ0.unit = 'B';
  minusZ0.value1 = -0.02;
  enteredStartPoint(minusZ0, true, 100, 50);
  EXPECT_TRUE(std::isnan(minusZ0.gamma.re) || std::isnan(minusZ0.gamma.im));
}

TEST(StartPointEntry, ANewF0FormsAFollowingStartAgainOrKeepsThePreviousOne) {
  const Complex previous{0.25, -0.5};
  StartPoint fixed;
  fixed.mode = 1;
  fixed.gamma = Complex{0.1, 0.1};
  EXPECT_FALSE(startPointAtNewF0(fixed, 200, 50, previous));
  EXPECT_EQ(fixed.gamma.re, 0.1);

  // R = 50 ohm with L = 1 uH in series follows f0.
  StartPoint withL;
  withL.mode = 3;
  withL.unit = 'L';
  withL.value1 = 50;
  withL.value2 = 1;
  ASSERT_TRUE(startPointAtNewF0(withL, 100, 50, previous));
  EXPECT_GT(withL.reactance, 600);
  EXPECT_GT(withL.gamma.im, 0);

  // R = -Z0 with C = 0 (no reactance can be formed, X stays 0): -Z0 at
  // every frequency, so the previous start point stays.
  StartPoint minusZ0;
  minusZ0.mode = 2;
  minusZ0.unit = 'C';
  minusZ0.value1 = -50;
  minusZ0.value2 = 0;
  ASSERT_TRUE(startPointAtNewF0(minusZ0, 100, 50, previous));
  EXPECT_EQ(minusZ0.gamma.re, previous.re);
  EXPECT_EQ(minusZ0.gamma.im, previous.im);
}

}  // namespace
}  // namespace vtr
