// The start point's reflection coefficient for loads far from Z0 and at
// -Z0, and where a start point cannot be formed.
#include "rf/start_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace vtr {
namespace {

// Impedances (ohm, Z0 = 50) beyond the range where the squares of the
// plain form (r^2 + x^2 - 1)/D overflow, with Gamma from std::complex of
// the values scaled down by hand.
TEST(StartGamma, FarFromZ0TendsToOneInsteadOfKeepingTheOldValue) {
  struct Case {
    double r, x;
  } cases[] = {{1e200, 0},  {2e154, 0},         {0, 1e200}, {1e300, -1e300},
               {-1e200, 0}, {1.7e308, 1.7e308}, {3, 1e180}};
  for (const Case& c : cases) {
    double re = 7, im = 7;  // a previous value that must not survive
    impedanceGammaOf(c.r, c.x, 50, re, im);
    const double s = std::max(std::fabs(c.r), std::fabs(c.x));
    const std::complex<double> z(c.r / s, c.x / s), z0(50 / s, 0);
    const std::complex<double> g = (z - z0) / (z + z0);
    EXPECT_NEAR(re, g.real(), 1e-15) << c.r << " + j" << c.x;
    EXPECT_NEAR(im, g.imag(), 1e-15) << c.r << " + j" << c.x;
    EXPECT_NEAR(std::hypot(re, im), 1, 1e-15) << c.r << " + j" << c.x;
    // An admittance of the same size in siemens: (1 - y)/(1 + y) = -(y - 1)/(y + 1).
    double gre = 7, gim = 7;
    admittanceGammaOf(c.r / 2500, c.x / 2500, 50, gre, gim);
    EXPECT_NEAR(gre, -g.real(), 1e-15) << "admittance " << c.r << " + j" << c.x;
    EXPECT_NEAR(gim, -g.imag(), 1e-15) << "admittance " << c.r << " + j" << c.x;
  }
  // A tiny Z0 makes R/Z0 overflow: the load is still far from Z0.
  double re = 7, im = 7;
  impedanceGammaOf(1e300, 0, 1e-100, re, im);
  EXPECT_EQ(re, 1);
  EXPECT_EQ(im, 0);
}

// -Z0 (z = -1, y = -1) has no Gamma: the targets keep their values, as the
// program's rule for a failing computation wants.
TEST(StartGamma, MinusZ0KeepsTheTargets) {
  double re = 0.25, im = -0.5;
  impedanceGammaOf(-50, 0, 50, re, im);
  EXPECT_EQ(re, 0.25);
  EXPECT_EQ(im, -0.5);
  admittanceGammaOf(-0.02, 0, 50, re, im);
  EXPECT_EQ(re, 0.25);
  EXPECT_EQ(im, -0.5);
}

TEST(StartGamma, UnformedStartFrequencyNamesWhereTheLoadIsMinusZ0) {
  LoadTable table{};
  table[1] = {10, 30, 5};
  table[2] = {20, -50, 0};  // -Z0 at 20 MHz only
  table[3] = {30, 40, -5};
  StartPoint s;
  s.mode = 6;
  s.table = &table;
  s.rows = 3;
  EXPECT_EQ(unformedStartFrequency(s, 25, 50), 20);
  EXPECT_EQ(unformedStartFrequency(s, 20, 50), 20);
  EXPECT_EQ(unformedStartFrequency(s, 25, 75), std::nullopt);  // -50 ohm is not -Z0 at 75 ohm
  s.rows = 1;
  EXPECT_EQ(unformedStartFrequency(s, 25, 50), std::nullopt);
  // R = -Z0 in series with no inductance: at every frequency.
  StartPoint l;
  l.mode = 3;
  l.unit = 'L';
  l.value1 = -50;
  l.value2 = 0;
  EXPECT_EQ(unformedStartFrequency(l, 100, 50), 100);
  l.value2 = 0.1;
  EXPECT_EQ(unformedStartFrequency(l, 100, 50), std::nullopt);
  // A fixed start point is checked as it is held.
  StartPoint fixed;
  fixed.mode = 1;
  fixed.gamma = Complex{0.5, NAN};
  EXPECT_EQ(unformedStartFrequency(fixed, 100, 50), 100);
}

}  // namespace
}  // namespace vtr
