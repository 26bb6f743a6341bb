// The uniform generator and the tolerance copies drawn from it.
#include "rf/tolerance_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rf/uniform_random.h"
#include "state/design_mapping.h"
#include "state/program_state.h"

namespace vtr {
namespace {

// The expected values are exact, so a change to the generator's constants, shifts or scaling fails
// here.
TEST(UniformRandom, FollowsThePublishedSplitMix64Sequence) {
  // 0xE220A8397B1DCDAF is the published first SplitMix64 output from state 0.
  std::uint64_t s = 0;
  const double u = nextUniform(s);
  // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly, and the factor 2^-53
  // maps them into 0 <= u < 1 without rounding.
  EXPECT_EQ(u, static_cast<double>(0xE220A8397B1DCDAFULL >> 11) * 0x1.0p-53);
  EXPECT_EQ(s, 0x9E3779B97F4A7C15ULL);
}

TEST(UniformRandom, StaysInTheHalfOpenUnitIntervalWithAFlatSpread) {
  std::uint64_t s = kRandomSeed;
  int buckets[10] = {};
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    const double u = nextUniform(s);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    // The two ASSERTs end the test before a u outside the interval could index past buckets[9].
    ++buckets[static_cast<int>(u * 10)];
  }
  // Each bucket expects 10000 hits with a standard deviation near 95, so 500 is a margin of about
  // five deviations; the fixed seed makes the counts repeatable.
  for (int b : buckets) EXPECT_NEAR(b, n / 10, 500);
  EXPECT_EQ(ProgramState{}.randomState, kRandomSeed);
}

// A chain of the five kinds with distinct values, and the draws one by one.
class ToleranceDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    auto put = [&](int k, double kind, double v, double conn, double w) {
      nominal.elemData[k][0] = kind;
      nominal.elemData[k][1] = v;
      nominal.elemData[k][2] = conn;
      nominal.elemAux[k][0] = w;
      nominal.elemAux[k][1] = 0.66;
      nominal.elemAux[k][2] = 0.1;
    };
    put(1, kKindZ, 20, kConnSeries, 5);
    put(2, kKindC, 100, kConnParallel, 0);
    put(3, kKindL, 0.5, kConnSeries, 0);
    put(4, kKindM, 2, kConnBlank, 0);
    put(5, kKindT, 1.5, kConnSeries, 75);
    put(6, kKindLossyL, 0.2, kConnParallel, 1.5);
    put(7, kKindLossyC, 47, kConnSeries, 0.3);
    nominal.elemCount = 7;
    // The copy starts equal to the nominal chain, kinds and connections included.
    net = nominal;
  }
  // The expected value of one draw: u = 0.75 at 10 % gives (0.5 * 0.1 + 1) * v = 1.05 v. The
  // results are compared with EXPECT_EQ, so the order of the operations matters down to the last
  // bit.
  static double varied(double v, double percent, std::uint64_t& s) {
    const double u = nextUniform(s);
    return ((2 * (u - 0.5)) * (percent / 100) + 1) * v;
  }
  NetworkFields nominal, net;
};

TEST_F(ToleranceDraw, DrawsEachKindInTheOrderOfTheChainWithItsOwnTolerance) {
  const Tolerances tol{1, 2, 3, 4, 5, 6};
  // Two equal states: s is advanced by the code under test, ref by varied().
  std::uint64_t s = 12345, ref = 12345;
  drawToleranceCopy(net, nominal, tol, s);
  // These declarations must stay in chain order, since each call takes the next number from ref.
  // The M row draws before the T row although its tolerance is the last of the six.
  const double zr = varied(20, 1, ref), zx = varied(5, 1, ref);
  const double c = varied(100, 2, ref), l = varied(0.5, 3, ref), n = varied(2, 6, ref);
  const double tl = varied(1.5, 4, ref), tz = varied(75, 5, ref);
  // The lossy L and C: the value as L's and C's, the ESR kept.
  const double ll = varied(0.2, 3, ref), lc = varied(47, 2, ref);
  EXPECT_EQ(s, ref);  // nine draws, no more
  EXPECT_EQ(net.elemData[1][1], zr);
  EXPECT_EQ(net.elemAux[1][0], zx);
  EXPECT_EQ(net.elemData[2][1], c);
  EXPECT_EQ(net.elemData[3][1], l);
  EXPECT_EQ(net.elemData[4][1], n);
  EXPECT_EQ(net.elemData[5][1], tl);
  EXPECT_EQ(net.elemAux[5][0], tz);
  EXPECT_EQ(net.elemData[6][1], ll);
  EXPECT_EQ(net.elemAux[6][0], 1.5);
  EXPECT_EQ(net.elemData[7][1], lc);
  EXPECT_EQ(net.elemAux[7][0], 0.3);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(net.elemData[k][0], nominal.elemData[k][0]);
    EXPECT_EQ(net.elemData[k][2], nominal.elemData[k][2]);
    EXPECT_EQ(net.elemAux[k][1], nominal.elemAux[k][1]);
    EXPECT_EQ(net.elemAux[k][2], nominal.elemAux[k][2]);
  }
}

TEST_F(ToleranceDraw, StartsFromTheNominalEveryTimeAndStaysWithinTheTolerance) {
  const Tolerances tol{10, 10, 10, 10, 10, 10};
  std::uint64_t s = kRandomSeed;
  for (int i = 0; i < 1000; ++i) {
    // Were the copy varied from its own last values, the deviations would build up over the 1000
    // rounds and leave the 10 % band.
    drawToleranceCopy(net, nominal, tol, s);
    for (int k = 1; k <= 5; ++k) {
      const double v0 = nominal.elemData[k][1];
      EXPECT_GE(net.elemData[k][1], v0 * 0.9);
      EXPECT_LE(net.elemData[k][1], v0 * 1.1);
    }
  }
}

TEST_F(ToleranceDraw, ZeroToleranceGivesTheNominalAndAnOverflowKeepsIt) {
  std::uint64_t s = 1;
  drawToleranceCopy(net, nominal, Tolerances{}, s);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(net.elemData[k][1], nominal.elemData[k][1]);
  // 1e5 pF with a tolerance of 1e308 % overflows: the value stays nominal.
  nominal.elemData[2][1] = 1e5;
  Tolerances huge;
  // The factor reaches about 1e306, and times 1e5 that exceeds the largest double, about 1.8e308.
  huge.c = 1e308;
  bool sawOverflow = false;
  for (int i = 0; i < 20; ++i) {
    drawToleranceCopy(net, nominal, huge, s);
    EXPECT_TRUE(std::isfinite(net.elemData[2][1]));
    sawOverflow |= net.elemData[2][1] == 1e5;
  }
  EXPECT_TRUE(sawOverflow);
}

}  // namespace
}  // namespace vtr
