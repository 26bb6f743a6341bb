// Quantities of the reading point: the cursor positions of the chart's
// special points, a general point against an independent complex-number
// computation, and the fields that keep their old values when a division
// fails.
#include "network/point_quantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "../chart/chart_fixture.h"
#include "chart/coordinate_map.h"
#include "editing/cursor_point.h"

namespace vtr {
namespace {

// Tests computeQuantities, which turns a reflection coefficient, Z0 and a frequency into
// impedance, admittance, Q, SWR, phase and equivalent L and C. The function also takes the
// previous point, and a field whose division fails is expected to come back with the previous
// value. The first three tests therefore pass marked() as that point, so a kept field shows up as
// a number above 100. The last test goes through showCursorPoint and checks that the cursor
// position ends up in the program state.
constexpr double kZ0 = 50;
constexpr double kF0 = 2;
// With the frequency in MHz this is in radians per microsecond: 2 * 2 * 3.1415927 = 12.5663708.
// Ohms divided by it give microhenries, and the factor 1e6 in the capacitance formulas gives
// picofarads.
constexpr double kOmega = kF0 * 2 * 3.1415927;

// A previous point whose fields are all recognisable.
PointQuantities marked() {
  // The expected values in the tests below quote these numbers literally, such as 105 for q and
  // 109 for rp at +j, so renumbering a field here means changing them there too.
  PointQuantities p;
  p.r = 101;
  p.x = 102;
  p.g = 103;
  p.b = 104;
  p.q = 105;
  p.gammaMag = 106;
  p.swr = 107;
  p.phaseDeg = 108;
  p.rp = 109;
  p.xp = 110;
  p.zMag = 111;
  p.omega = 112;
  p.lp = 113;
  p.ls = 114;
  p.cp = 115;
  p.cs = 116;
  return p;
}

struct SpecialPoint {
  const char* name;
  double cursorX, cursorY;
  PointQuantities expected;
};

void expectQuantities(const PointQuantities& got, const PointQuantities& want) {
  // The tolerance is relative to the wanted value. For a wanted 0 it shrinks to 0, so zeros must
  // match exactly, while entries near 1e24 may still differ in their last digits.
  auto near = [](double a, double b) { return a == b || std::fabs(a - b) <= 1e-9 * std::fabs(b); };
  EXPECT_PRED2(near, got.r, want.r) << "r";
  EXPECT_PRED2(near, got.x, want.x) << "x";
  EXPECT_PRED2(near, got.g, want.g) << "g";
  EXPECT_PRED2(near, got.b, want.b) << "b";
  EXPECT_PRED2(near, got.q, want.q) << "q";
  EXPECT_PRED2(near, got.gammaMag, want.gammaMag) << "gammaMag";
  EXPECT_PRED2(near, got.swr, want.swr) << "swr";
  EXPECT_PRED2(near, got.phaseDeg, want.phaseDeg) << "phaseDeg";
  EXPECT_PRED2(near, got.rp, want.rp) << "rp";
  EXPECT_PRED2(near, got.xp, want.xp) << "xp";
  EXPECT_PRED2(near, got.zMag, want.zMag) << "zMag";
  EXPECT_PRED2(near, got.omega, want.omega) << "omega";
  EXPECT_PRED2(near, got.lp, want.lp) << "lp";
  EXPECT_PRED2(near, got.ls, want.ls) << "ls";
  EXPECT_PRED2(near, got.cp, want.cp) << "cp";
  EXPECT_PRED2(near, got.cs, want.cs) << "cs";
}

// The arguments follow the field order but leave out omega, which is filled in from kOmega.
// Expected rows built here therefore hold only for points computed at kF0.
PointQuantities q(double r, double x, double g, double b, double qv, double mag, double swr, double phase,
                  double rp, double xp, double zMag, double lp, double ls, double cp, double cs) {
  PointQuantities p;
  p.r = r;
  p.x = x;
  p.g = g;
  p.b = b;
  p.q = qv;
  p.gammaMag = mag;
  p.swr = swr;
  p.phaseDeg = phase;
  p.rp = rp;
  p.xp = xp;
  p.zMag = zMag;
  p.omega = kOmega;
  p.lp = lp;
  p.ls = ls;
  p.cp = cp;
  p.cs = cs;
  return p;
}

TEST(PointQuantities, SpecialCursorPositions) {
  // Finite numbers that the results carry where a true value would be infinite or zero. They are
  // not exact reciprocals: 1 / tiny is about 1.000001e23, which is why the short-circuit row
  // spells out the division.
  const double inf = 9.99999e24, infC = 9.9999999e22, tiny = 9.99999e-24;
  const SpecialPoint table[] = {
      // Gamma = 0: the reference impedance itself.
      {"centre", 234, 173,
       q(kZ0, 0, 1 / kZ0, 0, 0, 0, 1, 0, kZ0, inf, kZ0, inf / kOmega, 0, -1e6 / (inf * kOmega), infC)},
      // Gamma = 1: open circuit, r stands for infinity.
      {"open", 466, 173,
       q(1e23, 0, 1e-23, 0, 0, 1, inf, 0, 1e23, inf, 1e23, inf / kOmega, 0, -1e6 / (inf * kOmega), infC)},
      // Gamma = -1: short circuit, g and b stand for zero.
      {"short", 2, 173,
       q(0, 0, tiny, tiny, 1, 1, inf, 180, 1 / tiny, -1 / tiny, 0, (-1 / tiny) / kOmega, 0,
         -1e6 / ((-1 / tiny) * kOmega), infC)},
      // Gamma = +j: g = 0, so q and rp keep the previous point's values.
      {"+j", 234, 1,
       q(0, kZ0, 0, -1 / kZ0, 105, 1, inf, 90, 109, kZ0, kZ0, kZ0 / kOmega, kZ0 / kOmega,
         -1e6 / (kZ0 * kOmega), -1e6 / (kZ0 * kOmega))},
      // Gamma = -j.
      {"-j", 234, 345,
       q(0, -kZ0, 0, 1 / kZ0, 105, 1, inf, 270, 109, -kZ0, kZ0, -kZ0 / kOmega, -kZ0 / kOmega,
         1e6 / (kZ0 * kOmega), 1e6 / (kZ0 * kOmega))},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    // Going through the chart conversion tests the pixel scale as well: the centre is (234, 173),
    // the radius is 232 pixels across and 172 down, so x = 466 gives exactly Gamma = 1.
    const Complex g = chartToGamma(row.cursorX, row.cursorY);
    expectQuantities(computeQuantities(marked(), g.re, g.im, kZ0, kF0), row.expected);
  }
}

TEST(PointQuantities, GeneralPointsMatchComplexArithmetic) {
  // None of these points lies on the rim or the real axis, so every division succeeds and no value
  // from marked() may remain. For 0.3 + j0.4, z is about 57.69 + j61.54 ohm.
  const Complex points[] = {{0.3, 0.4}, {-0.6, 0.2}, {-0.25, -0.7}, {0.5, -0.5}, {0.9, 0.05}};
  for (const Complex& p : points) {
    SCOPED_TRACE(testing::Message() << p.re << " " << p.im);
    const std::complex<double> gamma(p.re, p.im);
    const std::complex<double> z = kZ0 * (1.0 + gamma) / (1.0 - gamma);
    const std::complex<double> y = 1.0 / z;
    const double xp = -1 / y.imag();
    double phase = std::arg(gamma) * 180 / std::numbers::pi;
    // std::arg returns -180 to 180 degrees, while the program counts from 0 to 360. The point
    // -0.25 - j0.7 has an argument of about -109.65, expected as 250.35.
    if (phase < 0) phase += 360;
    const PointQuantities got = computeQuantities(marked(), p.re, p.im, kZ0, kF0);
    EXPECT_NEAR(got.r, z.real(), 1e-9);
    EXPECT_NEAR(got.x, z.imag(), 1e-9);
    EXPECT_NEAR(got.g, y.real(), 1e-12);
    EXPECT_NEAR(got.b, y.imag(), 1e-12);
    EXPECT_NEAR(got.q, std::fabs(y.imag() / y.real()), 1e-9);
    EXPECT_NEAR(got.gammaMag, std::abs(gamma), 1e-12);
    EXPECT_NEAR(got.swr, (1 + std::abs(gamma)) / (1 - std::abs(gamma)), 1e-9);
    EXPECT_NEAR(got.phaseDeg, phase, 1e-4);  // the stored 57.29578 and pi differ slightly
    EXPECT_NEAR(got.rp, 1 / y.real(), 1e-9);
    EXPECT_NEAR(got.xp, xp, 1e-9);
    EXPECT_NEAR(got.zMag, std::abs(z), 1e-9);
    EXPECT_NEAR(got.ls, z.imag() / kOmega, 1e-9);
    EXPECT_NEAR(got.lp, xp / kOmega, 1e-9);
    EXPECT_NEAR(got.cs, -1e6 / (z.imag() * kOmega), 1e-6);
    EXPECT_NEAR(got.cp, -1e6 / (xp * kOmega), 1e-6);
  }
}

TEST(PointQuantities, FailedDivisionsKeepPreviousValues) {
  // f0 = 0: omega is 0, so the four divisions by omega fail.
  const PointQuantities atZeroF = computeQuantities(marked(), 0.3, 0.4, kZ0, 0);
  EXPECT_EQ(atZeroF.omega, 0);
  EXPECT_EQ(atZeroF.lp, 113);
  EXPECT_EQ(atZeroF.ls, 114);
  EXPECT_EQ(atZeroF.cp, 115);
  EXPECT_EQ(atZeroF.cs, 116);
  // r does not depend on the frequency, so it must be the new value of about 57.69 and not the
  // marked 101. A failed division holds back its own field only.
  EXPECT_NE(atZeroF.r, 101);

  // A reading point that is not a number changes nothing that depends on it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const PointQuantities fromNan = computeQuantities(marked(), nan, nan, kZ0, kF0);
  EXPECT_EQ(fromNan.r, 101);
  EXPECT_EQ(fromNan.x, 102);
  EXPECT_EQ(fromNan.gammaMag, 106);
  EXPECT_EQ(fromNan.phaseDeg, 108);

  // Far outside the circle the numbers stay finite.
  const PointQuantities far = computeQuantities(marked(), -1e200, 1e200, kZ0, kF0);
  // The squares of 1e200 overflow a double, so magnitudes formed from plain squares would be
  // infinite here. omega is left out because it depends on the frequency alone.
  for (double v : {far.r, far.x, far.g, far.b, far.q, far.gammaMag, far.swr, far.phaseDeg, far.rp, far.xp,
                   far.zMag, far.lp, far.ls, far.cp, far.cs})
    EXPECT_TRUE(std::isfinite(v));
}

TEST(PointQuantities, ShowCursorPointReadsTheCursorAndMovesTheSelection) {
  test::ChartFixture f;
  f.st.z0Ohm = kZ0;
  f.st.f0Mhz = kF0;
  // The cursor sits half a radius right of and below the centre: (350 - 234) / 232 = 0.5 and (259
  // - 173) / 172 = 0.5. Screen rows grow downwards, so the imaginary part is -0.5.
  f.st.cursorX = 350;
  f.st.cursorY = 259;
  f.st.selElem = 3;
  // The old selection star has to be on screen beforehand, otherwise the check that it is erased
  // would prove nothing. Element 3 belongs to row 15 and element 9 to row 21.
  f.fb.printText(15, 80, "*", 15);
  showCursorPoint(f.st, f.fb);
  EXPECT_DOUBLE_EQ(f.st.gammaRe, 0.5);
  EXPECT_DOUBLE_EQ(f.st.gammaIm, -0.5);
  EXPECT_EQ(f.st.selElem, 9);
  EXPECT_EQ(f.fb.cellChar(15, 80), ' ');
  EXPECT_EQ(f.fb.cellChar(21, 80), '*');
  // An empty previous point is enough here, since r and x can both be formed at 0.5 - j0.5: they
  // are 50 and -100 ohm.
  const PointQuantities want = computeQuantities(PointQuantities{}, 0.5, -0.5, kZ0, kF0);
  EXPECT_DOUBLE_EQ(f.st.pointQuantities.r, want.r);
  EXPECT_DOUBLE_EQ(f.st.pointQuantities.x, want.x);
}

}  // namespace
}  // namespace vtr
