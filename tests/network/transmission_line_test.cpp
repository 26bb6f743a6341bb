// Transmission-line sections: line constants, the line transformation
// against std::complex, and the five connections against the textbook
// results for lines and stubs.
#include "rf/elements/transmission_line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "network/network_evaluation.h"
#include "network_test_support.h"

namespace vtr {
namespace {

using test::Cx;
using test::kPi;

constexpr double kLambda = 299.792 / 100;  // at 100 MHz

ElementValues line(double length, double zl, double v, double db, char conn = '0') {
  ElementValues e;
  e.kind = kKindT;
  e.value = length;
  e.connection = conn;
  e.aux0 = zl;
  e.aux1 = v;
  e.aux2 = db;
  return e;
}

// Evaluates one T element on the start impedance zs and returns node 1.
Cx evaluateLine(Cx zs, test::Elem e, double points = 20) {
  ProgramState st;
  Framebuffer fb;
  test::setUpChain(st, zs, {e}, points);
  evaluateNetwork(st, fb);
  return test::nodeOf(st, 1);
}

TEST(LineConstants, WavelengthPhaseAttenuationAndImpedance) {
  const LineConstants c = lineConstants(line(0.5, 75, 0.66, 3), 100, 299.792, 50);
  EXPECT_DOUBLE_EQ(c.wavelength, 2.99792);
  EXPECT_DOUBLE_EQ(c.beta, 2 * kPi / 2.99792);
  EXPECT_DOUBLE_EQ(c.alpha, 3 / 8.68589);
  EXPECT_DOUBLE_EQ(c.zl, 1.5);
  // f0 = 0: the wavelength and then the phase constant cannot be formed
  const LineConstants c0 = lineConstants(line(0.5, 75, 0.66, 3), 0, 299.792, 50);
  EXPECT_EQ(c0.wavelength, 0);
  EXPECT_EQ(c0.beta, 0);
}

TEST(LineInput, MatchesTheTextbookTransformation) {
  const LineConstants c = lineConstants(line(0, 75, 1, 0.8), 100, 299.792, 50);
  const Cx gl0 = test::gammaLine(0.8);
  const Cx loads[] = {{0.6, -0.4}, {3, 2}, {0.05, 0}, {1.5, 0}};
  for (const Cx zt : loads) {
    for (double le : {0.1, 0.37, 0.749, 1.9}) {
      const Complex got = lineInput(Complex{zt.real(), zt.imag()}, le, c);
      const Cx want = test::lineZin(zt * 50.0, 75, gl0 * le) / 50.0;
      EXPECT_NEAR(got.re, want.real(), 1E-12 * std::abs(want) + 1E-13) << zt << " le=" << le;
      EXPECT_NEAR(got.im, want.imag(), 1E-12 * std::abs(want) + 1E-13) << zt << " le=" << le;
    }
  }
}

TEST(CascadeLine, LosslessMatchedLineTurnsGammaClockwiseBy2BetaLe) {
  const Cx zs(30, -20);
  const Cx g0 = test::gammaOf(zs);
  const double beta = 2 * kPi / kLambda;
  for (double length : {0.1, 0.5, 1.3}) {
    const double le = length / 0.66;
    const Cx got = evaluateLine(zs, {'T', length, '0', 50, 0.66, 0});
    EXPECT_NEAR(std::abs(got), std::abs(g0), 1E-12);
    const Cx want = g0 * std::exp(Cx(0, -2 * beta * le));
    EXPECT_NEAR(got.real(), want.real(), 1E-12) << length;
    EXPECT_NEAR(got.imag(), want.imag(), 1E-12) << length;
  }
  // half a wavelength of electrical length comes back to the start (pi is
  // 3.1415927, so to about 1E-7)
  const Cx back = evaluateLine(zs, {'T', 0.66 * kLambda / 2, '0', 50, 0.66, 0});
  EXPECT_NEAR(back.real(), g0.real(), 1E-6);
  EXPECT_NEAR(back.imag(), g0.imag(), 1E-6);
}

TEST(CascadeLine, QuarterWaveLineMatchesRToZ0) {
  // Zl = sqrt(Z0 R) turns R = 200 into 50 ohm
  const double length = kLambda / 4;
  const Cx exact = evaluateLine({200, 0}, {'T', length, '0', 100, 1, 0});
  EXPECT_LT(std::abs(exact), 1E-6);
  const Cx lossy = evaluateLine({200, 0}, {'T', length, '0', 100, 1, 1E-7});
  EXPECT_LT(std::abs(lossy), 1E-6);
}

TEST(CascadeLine, AttenuationActsOverTheElectricalLength) {
  // matched line, A = 2 dB/m, l = 1 m, v = 0.5: le = 2 m, so the wave is
  // attenuated by about 4 dB each way (alpha = A/8.68589) and |Gamma| falls
  // by 8 dB; over the physical length it would fall by 4 dB only
  const Cx zs(30, -20);
  const Cx got = evaluateLine(zs, {'T', 1, '0', 50, 0.5, 2});
  const double g0 = std::abs(test::gammaOf(zs));
  EXPECT_NEAR(std::abs(got), g0 * std::exp(-2 * (2 / 8.68589) * 2), 1E-12);
  EXPECT_NEAR(std::abs(got), g0 * std::pow(10, -8.0 / 20), 1E-8);
}

TEST(CascadeLine, LongLossyLineApproachesItsOwnImpedance) {
  const Cx got = evaluateLine({10, 40}, {'T', 50, '0', 75, 1, 1});
  const Cx want = test::gammaOf({75, 0});
  EXPECT_NEAR(got.real(), want.real(), 1E-5);
  EXPECT_NEAR(got.imag(), want.imag(), 1E-5);
  // towards the centre when Zl = Z0
  EXPECT_LT(std::abs(evaluateLine({10, 40}, {'T', 50, '0', 50, 1, 1})), 1E-5);
}

TEST(Stubs, EighthWaveStubsAddTheirReactanceOrSusceptance) {
  // lossless lambda/8 stub of Zl ohm: short stub jZl, open stub -jZl;
  // in parallel the susceptances -1/Zl and +1/Zl. Tolerance for pi = 3.1415927.
  const Cx zs(30, -20);
  const double zl = 60, length = kLambda / 8;
  const Cx j(0, 1);
  struct Case {
    char conn;
    Cx z;
  };
  const Case cases[] = {
      {'1', zs - j * zl},
      {'2', zs + j * zl},
      {'3', 1.0 / (1.0 / zs + j / zl)},
      {'4', 1.0 / (1.0 / zs - j / zl)},
  };
  for (const Case& c : cases) {
    const Cx got = evaluateLine(zs, {'T', length, c.conn, zl, 1, 0});
    const Cx want = test::gammaOf(c.z);
    EXPECT_NEAR(got.real(), want.real(), 1E-6) << c.conn;
    EXPECT_NEAR(got.imag(), want.imag(), 1E-6) << c.conn;
  }
}

TEST(Stubs, LossyStubsMatchTheTextbookInputImpedance) {
  const Cx zs(30, -20);
  const double zl = 75, length = 0.3, v = 0.66, db = 0.5;
  const Cx gl = test::gammaLine(db) * (length / v);
  const Cx zShort = zl * std::tanh(gl), zOpen = zl / std::tanh(gl);
  struct Case {
    char conn;
    Cx z;
  };
  const Case cases[] = {
      {'0', test::lineZin(zs, zl, gl)},
      {'1', zs + zOpen},
      {'2', zs + zShort},
      {'3', 1.0 / (1.0 / zs + 1.0 / zOpen)},
      {'4', 1.0 / (1.0 / zs + 1.0 / zShort)},
  };
  for (const Case& c : cases) {
    const Cx got = evaluateLine(zs, {'T', length, c.conn, zl, v, db});
    const Cx want = test::gammaOf(c.z);
    EXPECT_NEAR(got.real(), want.real(), 1E-10) << c.conn;
    EXPECT_NEAR(got.imag(), want.imag(), 1E-10) << c.conn;
  }
}

TEST(Stubs, UnknownConnectionIsACascadeLine) {
  EXPECT_EQ(lineConnection('0'), 0);
  EXPECT_EQ(lineConnection('3'), 3);
  EXPECT_EQ(lineConnection('5'), 0);
  EXPECT_EQ(lineConnection('S'), 0);
  const Cx cascade = evaluateLine({30, -20}, {'T', 0.3, '0', 75, 0.66, 0.5});
  for (char conn : {'5', '9', 'X'}) {
    const Cx other = evaluateLine({30, -20}, {'T', 0.3, conn, 75, 0.66, 0.5});
    EXPECT_EQ(other, cascade) << conn;
  }
}

// Lossless line an exact quarter wave long: D = cosh 0 + cos(pi) = 0, so
// tanh cannot be formed; Tr and Ti keep the previous sample's values.
TEST(LineFailures, SingularQuarterWaveSampleKeepsThePreviousTanh) {
  const double beta = 2 * kPi / kLambda;
  const double quarter = 3.14159265358979323846 / (2 * beta);
  const LineConstants c = lineConstants(line(quarter, 100, 1, 0), 100, 299.792, 50);
  LineWork w;
  w.tr = 0.25;
  w.ti = -0.5;
  lineTanh(c, quarter, w);
  ASSERT_EQ(w.d, 0);  // the case is genuinely singular
  EXPECT_EQ(w.tr, 0.25);
  EXPECT_EQ(w.ti, -0.5);

  const Cx zs(200, 0);
  // one point: the only sample fails, the line acts as one of length 0
  const Cx one = evaluateLine(zs, {'T', quarter, '0', 100, 1, 0}, 1);
  EXPECT_NEAR(one.real(), test::gammaOf(zs).real(), 1E-15);
  EXPECT_NEAR(one.imag(), 0, 1E-15);
  // two points: the last sample keeps the tanh of the eighth-wave sample
  const Cx two = evaluateLine(zs, {'T', quarter, '0', 100, 1, 0}, 2);
  const Cx eighth = evaluateLine(zs, {'T', quarter / 2, '0', 100, 1, 0}, 1);
  EXPECT_EQ(two, eighth);
}

TEST(LineFailures, ZeroFrequencyOrVelocityLeavesALosslessLineWithoutEffect) {
  const Cx zs(30, -20);
  const Cx g0 = test::gammaOf(zs);
  // v = 0: the electrical length cannot be formed and stays 0
  const Cx v0 = evaluateLine(zs, {'T', 0.4, '0', 75, 0, 0});
  EXPECT_NEAR(v0.real(), g0.real(), 1E-15);
  EXPECT_NEAR(v0.imag(), g0.imag(), 1E-15);
  // f0 = 0: no wavelength, no phase constant
  ProgramState st;
  Framebuffer fb;
  test::setUpChain(st, zs, {{'T', 0.4, '0', 75, 0.66, 0}});
  st.f0Mhz = 0;
  evaluateNetwork(st, fb);
  EXPECT_NEAR(st.nodeGamma[1][0], g0.real(), 1E-15);
  EXPECT_NEAR(st.nodeGamma[1][1], g0.imag(), 1E-15);
}

}  // namespace
}  // namespace vtr
