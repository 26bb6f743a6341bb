// Lumped elements and the transformer: the per-sample formulas against the
// textbook results, and single elements evaluated through the chain.
#include "rf/element_formulas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "network/network_evaluation.h"
#include "network_test_support.h"

namespace vtr {
namespace {

using test::Cx;
using test::kPi;

ElementValues lumped(double kind, double value, double aux0 = 0) {
  ElementValues e;
  e.kind = kind;
  e.value = value;
  e.aux0 = aux0;
  return e;
}

TEST(SeriesSample, ReactancesAreOmegaLAndMinusOneOverOmegaC) {
  const Complex z{0.6, -0.4};
  // 100 pF at 100 MHz in 50 ohm: dx = -1/(2 pi 100 100 1E-6 50)
  const Complex zc = seriesSample(lumped(kKindC, 100), z, 1, 100, 50);
  EXPECT_NEAR(zc.im - z.im, -0.3183098, 1E-7);
  EXPECT_NEAR(zc.im - z.im, -1 / (2 * kPi * 100E6 * 100E-12) / 50, 1E-15);
  EXPECT_EQ(zc.re, z.re);
  // 0.1 uH: dx = 2 pi 100 0.1 / 50
  const Complex zl = seriesSample(lumped(kKindL, 0.1), z, 1, 100, 50);
  EXPECT_NEAR(zl.im - z.im, 1.2566371, 1E-7);
  EXPECT_NEAR(zl.im - z.im, 2 * kPi * 100E6 * 0.1E-6 / 50, 1E-15);
  // R + jX, half applied
  const Complex zz = seriesSample(lumped(kKindZ, 20, -30), z, 0.5, 100, 50);
  EXPECT_DOUBLE_EQ(zz.re, 0.6 + 0.2);
  EXPECT_DOUBLE_EQ(zz.im, -0.4 - 0.3);
}

TEST(ParallelSample, SusceptancesAreOmegaCAndMinusOneOverOmegaL) {
  const Complex y{1.2, 0.3};
  const Complex yc = parallelSample(lumped(kKindC, 20), y, 1, 100, 50);
  EXPECT_NEAR(yc.im - y.im, 2 * kPi * 100E6 * 20E-12 * 50, 1E-15);
  const Complex yl = parallelSample(lumped(kKindL, 0.05), y, 1, 100, 50);
  EXPECT_NEAR(yl.im - y.im, -50 / (2 * kPi * 100E6 * 0.05E-6), 1E-14);
  // R + jX = 100 - j50: Y = 1/Z normalised by Z0
  const Complex yz = parallelSample(lumped(kKindZ, 100, -50), y, 1, 100, 50);
  const Cx expected = 50.0 / Cx(100, -50);
  EXPECT_NEAR(yz.re - y.re, expected.real(), 1E-15);
  EXPECT_NEAR(yz.im - y.im, expected.imag(), 1E-15);
}

// The lossy L and C at 100 MHz in 50 ohm, X = 2 pi f L or -1/(2 pi f C):
// series dz = t (ESR + jX)/Z0, parallel dy = t Z0/(ESR + jX); an ESR of 0
// gives the lossless kind's result bit for bit.
TEST(LossySample, SeriesAndParallelAddTheESRToTheReactance) {
  const Complex z{0.6, -0.4};
  const struct {
    double kind, lossless, value, esr, xOhm;
  } cases[] = {
      {kKindLossyL, kKindL, 0.1, 2, 2 * kPi * 100 * 0.1},
      {kKindLossyC, kKindC, 20, 0.5, -1 / (2 * kPi * 100 * 20E-6)},
      {kKindLossyL, kKindL, 0.05, 0, 2 * kPi * 100 * 0.05},
      {kKindLossyC, kKindC, 47, 0, -1 / (2 * kPi * 100 * 47E-6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.esr));
    for (double t : {0.5, 1.0}) {
      const Cx zBranch(c.esr, c.xOhm);
      const Complex zs = seriesSample(lumped(c.kind, c.value, c.esr), z, t, 100, 50);
      EXPECT_NEAR(zs.re - z.re, t * zBranch.real() / 50, 1E-15);
      EXPECT_NEAR(zs.im - z.im, t * zBranch.imag() / 50, 1E-14);
      const Complex yp = parallelSample(lumped(c.kind, c.value, c.esr), z, t, 100, 50);
      const Cx dy = t * 50.0 / zBranch;
      EXPECT_NEAR(yp.re - z.re, dy.real(), 1E-15 * std::abs(dy));
      EXPECT_NEAR(yp.im - z.im, dy.imag(), 1E-14 * std::abs(dy));
      if (c.esr == 0) {
        const Complex zl = seriesSample(lumped(c.lossless, c.value), z, t, 100, 50);
        const Complex yl = parallelSample(lumped(c.lossless, c.value), z, t, 100, 50);
        EXPECT_EQ(zs.re, zl.re);
        EXPECT_EQ(zs.im, zl.im);
        EXPECT_EQ(yp.re, yl.re);
        EXPECT_EQ(yp.im, yl.im);
      }
    }
  }
}

TEST(ParallelSample, ZeroPartsOfAZElementAddNegligibleAdmittance) {
  const Complex y{0.8, -0.1};
  // R = X = 0: both parts 1E-35 instead of a short circuit
  const Complex y0 = parallelSample(lumped(kKindZ, 0, 0), y, 1, 100, 50);
  EXPECT_NEAR(y0.re, 0.8, 1E-30);
  EXPECT_NEAR(y0.im, -0.1, 1E-30);
  // R = 0, X = 50 in 50 ohm: db = -t, dg = 1E-35*Z0*t
  for (double t : {0.25, 1.0}) {
    const Complex y1 = parallelSample(lumped(kKindZ, 0, 50), y, t, 100, 50);
    EXPECT_DOUBLE_EQ(y1.im, -0.1 - t);
    EXPECT_DOUBLE_EQ(y1.re, 0.8 + 50 * t * 1E-35);
  }
}

TEST(LumpedSample, DivisionsByZeroLeaveTheNetworkUnchanged) {
  const Complex z{0.6, -0.4};
  struct Case {
    const char* name;
    bool parallel;
    ElementValues e;
    double f0;
  };
  const Case cases[] = {
      {"series C = 0", false, lumped(kKindC, 0), 100},
      {"series C at f0 = 0", false, lumped(kKindC, 100), 0},
      {"parallel L = 0", true, lumped(kKindL, 0), 100},
      {"parallel L at f0 = 0", true, lumped(kKindL, 0.1), 0},
  };
  for (const Case& c : cases) {
    const Complex out = c.parallel ? parallelSample(c.e, z, 1, c.f0, 50) : seriesSample(c.e, z, 1, c.f0, 50);
    EXPECT_EQ(out.re, z.re) << c.name;
    EXPECT_EQ(out.im, z.im) << c.name;
  }
}

TEST(TransformerSample, MultipliesTheImpedanceByNSquared) {
  const Complex z{0.6, -0.4};
  const Complex z2 = transformerSample(2, z, 1);
  EXPECT_DOUBLE_EQ(z2.re, 2.4);
  EXPECT_DOUBLE_EQ(z2.im, -1.6);
  const Complex zh = transformerSample(0.5, z, 1);
  EXPECT_DOUBLE_EQ(zh.re, 0.15);
  EXPECT_DOUBLE_EQ(zh.im, -0.1);
  // halfway: s = (4 - 1)*0.5 + 1 = 2.5
  const Complex zm = transformerSample(2, z, 0.5);
  EXPECT_DOUBLE_EQ(zm.re, 1.5);
  const Complex z1 = transformerSample(1, z, 0.3);
  EXPECT_EQ(z1.re, z.re);
  EXPECT_EQ(z1.im, z.im);
}

// One element on a start impedance of 30 - j20 ohm, evaluated through the
// chain, against the textbook impedance of the network.
TEST(SingleElement, NodeGammaMatchesTheTextbookImpedance) {
  const Cx zs(30, -20);
  const double w = 2 * kPi * 100E6;
  const Cx j(0, 1);
  struct Case {
    test::Elem elem;
    Cx expectedZ;
  };
  const Case cases[] = {
      {{'Z', 10, 'S', 25}, zs + Cx(10, 25)},
      {{'L', 0.1, 'S'}, zs + j * w * 0.1E-6},
      {{'C', 100, 'S'}, zs + 1.0 / (j * w * 100E-12)},
      {{'Z', 100, 'P', -50}, 1.0 / (1.0 / zs + 1.0 / Cx(100, -50))},
      {{'L', 0.05, 'P'}, 1.0 / (1.0 / zs + 1.0 / (j * w * 0.05E-6))},
      {{'C', 20, 'P'}, 1.0 / (1.0 / zs + j * w * 20E-12)},
      {{'M', 1.5, ' '}, zs * 2.25},
      {{'M', 1, ' '}, zs},
  };
  for (const Case& c : cases) {
    const Cx expected = test::gammaOf(c.expectedZ);
    for (double points : {1.0, 7.0, 20.0, 100.0}) {
      ProgramState st;
      Framebuffer fb;
      test::setUpChain(st, zs, {c.elem}, points);
      evaluateNetwork(st, fb);
      const Cx got = test::nodeOf(st, 1);
      EXPECT_NEAR(got.real(), expected.real(), 1E-12) << c.elem.kind << c.elem.connection << " N=" << points;
      EXPECT_NEAR(got.imag(), expected.imag(), 1E-12) << c.elem.kind << c.elem.connection << " N=" << points;
      EXPECT_EQ(st.outGamma.re, st.nodeGamma[1][0]);
      EXPECT_EQ(st.outGamma.im, st.nodeGamma[1][1]);
      EXPECT_EQ(st.nodeGamma[1][2], 1);
    }
  }
}

// The last sample is computed from the element input and t = 1 alone, so
// it is bit for bit the same whatever the number of points (a line forms its
// length as (l*i)/(N*v), which may differ from l/v in the last bit).
TEST(SingleElement, LastSampleDoesNotDependOnThePointsPerArc) {
  const test::Elem elems[] = {{'C', 33, 'S'},
                              {'L', 0.2, 'P'},
                              {'T', 0.4, '0', 75, 0.8, 1.5},
                              {'T', 0.3, '4', 60, 0.7, 0.2},
                              {'M', 1.7, ' '}};
  for (const auto& e : elems) {
    double re = 0, im = 0;
    bool first = true;
    for (double points : {1.0, 3.0, 20.0, 99.0}) {
      ProgramState st;
      Framebuffer fb;
      test::setUpChain(st, {40, 15}, {e}, points);
      evaluateNetwork(st, fb);
      const double tolerance = e.kind == 'T' ? 1E-14 : 0;
      if (!first) {
        EXPECT_NEAR(st.nodeGamma[1][0], re, tolerance) << e.kind << " N=" << points;
        EXPECT_NEAR(st.nodeGamma[1][1], im, tolerance) << e.kind << " N=" << points;
      }
      re = st.nodeGamma[1][0];
      im = st.nodeGamma[1][1];
      first = false;
    }
  }
}

TEST(SingleElement, FailingValuesLeaveTheStartPointAndFiniteArcs) {
  const test::Elem elems[] = {
      {'C', 0, 'S'}, {'L', 0, 'P'}, {'T', 0.5, '0', 75, 0, 0}, {'T', 0.5, '3', 0, 0.66, 0}};
  for (const auto& e : elems) {
    ProgramState st;
    Framebuffer fb;
    test::setUpChain(st, {40, 15}, {e}, 20);
    evaluateNetwork(st, fb);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(std::isfinite(st.nodeGamma[1][i])) << e.kind << e.connection;
    for (const auto& row : st.arcPixels)
      for (double v : row) ASSERT_TRUE(std::isfinite(v)) << e.kind << e.connection;
    EXPECT_TRUE(std::isfinite(st.endPixX) && std::isfinite(st.endPixY));
    EXPECT_TRUE(std::isfinite(st.qPenalty));
  }
  // C = 0 and L = 0 skip their reactance: the node stays at the start point
  ProgramState st;
  Framebuffer fb;
  test::setUpChain(st, {40, 15}, {{'C', 0, 'S'}, {'L', 0, 'P'}}, 5);
  evaluateNetwork(st, fb);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(st.nodeGamma[k][0], st.nodeGamma[0][0], 1E-15);
    EXPECT_NEAR(st.nodeGamma[k][1], st.nodeGamma[0][1], 1E-15);
  }
}

}  // namespace
}  // namespace vtr
