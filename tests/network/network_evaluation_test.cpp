// The evaluation driver: conversions, the Q penalty, the partial
// re-evaluation with erase-before-redraw, the end marker and the shapes of
// the drawn paths.
#include "network/network_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/coordinate_map.h"
#include "network_test_support.h"

namespace vtr {
namespace {

using test::Cx;

std::vector<std::uint8_t> screen(const Framebuffer& fb) {
  return {fb.attributes(), fb.attributes() + kScreenWidth * kScreenHeight};
}

int litPixels(const Framebuffer& fb) {
  int n = 0;
  for (std::uint8_t a : screen(fb)) n += a != 0;
  return n;
}

// Screen attribute under chart point (x, y), rounded as the plot rounds.
int chartAttribute(const Framebuffer& fb, double x, double y) {
  return fb.screenPixel(static_cast<int>(std::nearbyint(x)) + 1, static_cast<int>(std::nearbyint(y)) + 1);
}

Cx arcGamma(const ProgramState& st, int k, int p) {
  const Complex g = chartToGamma(st.arcPixels[2 * p][k], st.arcPixels[2 * p + 1][k]);
  return {g.re, g.im};
}

void giveEndMarkerSprite(ProgramState& st) { st.dotYellow = SavedRect{1, 1, {14}, {}}; }

const std::initializer_list<test::Elem> kFiveElements = {
    {'L', 0.05, 'S'}, {'C', 30, 'P'}, {'T', 0.2, '0', 75, 0.66, 0.3}, {'Z', 20, 'S', -10}, {'M', 1.3, ' '}};

TEST(Conversions, KnownPointsAndRoundTrips) {
  const Complex z0 = gammaToZ({0, 0});
  EXPECT_EQ(z0.re, 1);
  EXPECT_EQ(z0.im, 0);
  EXPECT_DOUBLE_EQ(gammaToZ({0.5, 0}).re, 3);
  const Complex zj = gammaToZ({0, 1});  // +j on the rim: z = j
  EXPECT_EQ(zj.re, 0);
  EXPECT_EQ(zj.im, 1);
  const Complex y = zToY({0.6, -0.8});
  EXPECT_DOUBLE_EQ(y.re, 0.6);
  EXPECT_DOUBLE_EQ(y.im, 0.8);
  for (const Cx z : {Cx(0.3, 2), Cx(1, 0), Cx(4, -1.5), Cx(0.01, 0.2)}) {
    const Complex g = zToGamma({z.real(), z.imag()});
    const Cx want = (z - 1.0) / (z + 1.0);
    EXPECT_NEAR(g.re, want.real(), 1E-15);
    EXPECT_NEAR(g.im, want.imag(), 1E-15);
    const Complex gy = yToGamma(zToY({z.real(), z.imag()}));
    EXPECT_NEAR(gy.re, want.real(), 1E-15);
    EXPECT_NEAR(gy.im, want.imag(), 1E-15);
    const Complex back = gammaToZ(g);
    EXPECT_NEAR(back.re, z.real(), 1E-13);
    EXPECT_NEAR(back.im, z.imag(), 1E-13);
  }
}

TEST(Conversions, SingularPointsKeepThePreviousValue) {
  const Complex prev{7, -3};
  const Complex a = gammaToZ({1, 0}, prev);  // the open circuit
  EXPECT_EQ(a.re, 7);
  EXPECT_EQ(a.im, -3);
  const Complex b = zToY({0, 0}, prev);
  EXPECT_EQ(b.re, 7);
  EXPECT_EQ(b.im, -3);
  const Complex c = zToGamma({-1, 0}, prev);
  EXPECT_EQ(c.re, 7);
  EXPECT_EQ(c.im, -3);
  const Complex d = yToGamma({-1, 0}, prev);
  EXPECT_EQ(d.re, 7);
  EXPECT_EQ(d.im, -3);
}

TEST(QPenalty, LargestWeightedQSquaredPlusAThirdOfTheMean) {
  ProgramState st;
  Framebuffer fb;
  // 50 ohm start, series X = 100: node 50 + j100, Q = 2
  test::setUpChain(st, {50, 0}, {{'Z', 0, 'S', 100}});
  st.qWeight = 1;
  evaluateNetwork(st, fb);
  EXPECT_NEAR(st.qPenalty, 4 + 4.0 / 3, 1E-12);

  // two nodes, Q = 2 then Q = 1: max 4, mean (4 + 1)/2
  test::setUpChain(st, {50, 0}, {{'Z', 0, 'S', 100}, {'Z', 50, 'S', 0}});
  st.qWeight = 2;
  evaluateNetwork(st, fb);
  EXPECT_NEAR(st.qPenalty, 2 * (4 + 2.5 / 3), 1E-12);

  st.qWeight = 0;
  test::setUpChain(st, {10, 40}, kFiveElements);
  evaluateNetwork(st, fb);
  EXPECT_EQ(st.qPenalty, 0);
}

TEST(QPenalty, NodeOnTheRimWithZeroResistanceKeepsThePreviousTerm) {
  EXPECT_EQ(qPenaltyTerm({0, 1}, 50, 1, 7.5), 7.5);
  EXPECT_DOUBLE_EQ(qPenaltyTerm({0, 0.5}, 50, 1, 7.5), std::pow(2 * 0.5 / (1 - 0.25), 2));
  // the open circuit counts as R = 1E23, X = 0
  EXPECT_EQ(qPenaltyTerm({1, 0}, 50, 1, 7.5), 0);
  // a short circuit as G = B: Q = 1
  EXPECT_EQ(qPenaltyTerm({-1, 0}, 50, 3, 7.5), 3);

  // the chain: a single node at +j; its term fails, the penalty stays 0
  ProgramState st;
  Framebuffer fb;
  test::setUpChain(st, {0, 50}, {{'M', 1, ' '}});
  st.nodeGamma[0][0] = 0;
  st.nodeGamma[0][1] = 1;
  st.qWeight = 1;
  evaluateNetwork(st, fb);
  EXPECT_EQ(st.nodeGamma[1][0], 0);
  EXPECT_EQ(st.nodeGamma[1][1], 1);
  EXPECT_EQ(st.qPenalty, 0);
}

TEST(Evaluation, NoElementsLeavesAZeroPenaltyAndNoMarker) {
  ProgramState st;
  Framebuffer fb;
  giveEndMarkerSprite(st);
  test::setUpChain(st, {50, 0}, {});
  st.qWeight = 1;
  st.qPenalty = 99;
  evaluateNetwork(st, fb);  // mean over evalTo = 0 nodes cannot be formed
  EXPECT_EQ(st.qPenalty, 0);
  EXPECT_EQ(litPixels(fb), 0);
  EXPECT_EQ(st.nodeGamma[1][2], 0);
}

TEST(Evaluation, StartOnTheRealAxisRimIsMovedInwards) {
  for (double edge : {1.0, -1.0}) {
    ProgramState nudged, inside;
    Framebuffer fb1, fb2;
    test::setUpChain(nudged, {50, 0}, {{'L', 0.05, 'S'}, {'C', 20, 'P'}});
    test::setUpChain(inside, {50, 0}, {{'L', 0.05, 'S'}, {'C', 20, 'P'}});
    nudged.nodeGamma[0][0] = edge;
    nudged.nodeGamma[0][1] = 0;
    inside.nodeGamma[0][0] = edge > 0 ? 1 - 1E-12 : -1 + 1E-12;
    inside.nodeGamma[0][1] = 0;
    evaluateNetwork(nudged, fb1);
    evaluateNetwork(inside, fb2);
    EXPECT_EQ(nudged.nodeGamma[2][0], inside.nodeGamma[2][0]) << edge;
    EXPECT_EQ(nudged.nodeGamma[2][1], inside.nodeGamma[2][1]) << edge;
    EXPECT_EQ(screen(fb1), screen(fb2)) << edge;
    EXPECT_EQ(nudged.nodeGamma[0][0], edge);  // the start point itself stays
  }
}

TEST(Evaluation, OnePointPerArcDrawsOnePixelPerElementAtItsNode) {
  ProgramState st;
  Framebuffer fb;
  test::setUpChain(st, {20, -30}, {{'L', 0.05, 'S'}, {'C', 30, 'P'}, {'T', 0.2, '0', 75, 0.66, 0.3}}, 1);
  evaluateNetwork(st, fb);
  EXPECT_EQ(litPixels(fb), 3);
  for (int k = 1; k <= 3; ++k) {
    const ChartPoint p = gammaToChart(st.nodeGamma[k][0], st.nodeGamma[k][1]);
    EXPECT_EQ(st.arcPixels[2][k], p.x);
    EXPECT_EQ(st.arcPixels[3][k], p.y);
    EXPECT_EQ(chartAttribute(fb, p.x, p.y), 15) << k;
  }
  EXPECT_EQ(st.endPixX, st.arcPixels[2][3]);
  EXPECT_EQ(st.endPixY, st.arcPixels[3][3]);
}

TEST(Evaluation, SamplesOnTheSamePixelCancel) {
  // a transformer of ratio 1 puts every sample on the input pixel
  for (double points : {2.0, 3.0, 4.0}) {
    ProgramState st;
    Framebuffer fb;
    test::setUpChain(st, {20, -30}, {{'M', 1, ' '}}, points);
    evaluateNetwork(st, fb);
    const ChartPoint p = gammaToChart(st.nodeGamma[0][0], st.nodeGamma[0][1]);
    EXPECT_EQ(chartAttribute(fb, p.x, p.y), static_cast<int>(points) % 2 == 0 ? 0 : 15) << points;
    EXPECT_EQ(litPixels(fb), static_cast<int>(points) % 2 == 0 ? 0 : 1);
  }
}

TEST(Evaluation, EndMarkerSurroundsTheLastSampleAndSetsTheMarkPosition) {
  ProgramState st;
  Framebuffer fb;
  giveEndMarkerSprite(st);
  test::setUpChain(st, {20, -30}, {{'L', 0.05, 'S'}, {'C', 30, 'P'}}, 10);
  evaluateNetwork(st, fb);
  const ChartPoint end = gammaToChart(st.nodeGamma[2][0], st.nodeGamma[2][1]);
  EXPECT_EQ(st.endPixX, end.x);
  EXPECT_EQ(st.endPixY, end.y);
  EXPECT_EQ(st.markX, end.x);
  EXPECT_EQ(st.markY, end.y);
  for (int dx : {-1, 1})
    for (int dy : {-1, 1}) EXPECT_EQ(chartAttribute(fb, end.x + dx, end.y + dy) & 14, 14);
  // evaluating again moves nothing: the old marker is removed first
  const auto before = screen(fb);
  evaluateNetwork(st, fb);
  EXPECT_EQ(screen(fb), before);
}

// Editing element 3 of 5 recomputes 3..5 only; the screen ends exactly as a
// fresh drawing of the changed network.
TEST(Evaluation, PartialReevaluationRedrawsFromTheChangedElement) {
  ProgramState st;
  Framebuffer fb;
  giveEndMarkerSprite(st);
  test::setUpChain(st, {20, -30}, kFiveElements);
  evaluateNetwork(st, fb);
  const auto arcs = st.arcPixels;
  const auto nodes = st.nodeGamma;

  st.elemData[3][1] = 0.35;  // longer line
  st.elemData[1][1] = 0.5;   // a change below evalFrom is not picked up
  st.evalFrom = 3;
  evaluateNetwork(st, fb);
  for (int k = 1; k <= 2; ++k) {
    for (std::size_t row = 0; row < arcs.size(); ++row) EXPECT_EQ(st.arcPixels[row][k], arcs[row][k]);
    EXPECT_EQ(st.nodeGamma[k], nodes[k]);
  }
  EXPECT_NE(st.nodeGamma[3][0], nodes[3][0]);

  ProgramState fresh;
  Framebuffer freshFb;
  giveEndMarkerSprite(fresh);
  test::setUpChain(fresh, {20, -30}, kFiveElements);
  fresh.elemData[3][1] = 0.35;
  evaluateNetwork(fresh, freshFb);
  EXPECT_EQ(screen(fb), screen(freshFb));
  EXPECT_EQ(st.nodeGamma[5], fresh.nodeGamma[5]);

  // while the automatic tuning runs, every evaluation starts at element 1
  st.evalFrom = 4;
  st.fullEvalFlag = 1;
  evaluateNetwork(st, fb);
  EXPECT_EQ(st.evalFrom, 1);
  EXPECT_NE(st.nodeGamma[1][1], nodes[1][1]);
}

TEST(Evaluation, ArcsAreErasedWithTheCountTheyWereDrawnWith) {
  ProgramState st;
  Framebuffer fb;
  giveEndMarkerSprite(st);
  test::setUpChain(st, {20, -30}, kFiveElements, 20);
  evaluateNetwork(st, fb);
  st.ptsPerArcSet = st.ptsPerArcNew = 100;
  evaluateNetwork(st, fb);
  EXPECT_EQ(st.ptsPerArcDrawn, 100);

  ProgramState fresh;
  Framebuffer freshFb;
  giveEndMarkerSprite(fresh);
  test::setUpChain(fresh, {20, -30}, kFiveElements, 100);
  evaluateNetwork(fresh, freshFb);
  EXPECT_EQ(screen(fb), screen(freshFb));
}

TEST(Evaluation, PathsFollowTheirCircles) {
  struct Case {
    const char* name;
    test::Elem elem;
    // a quantity constant along the path
    double (*invariant)(Cx gamma);
    // the stub ends lie 1E-12 inside the open and short points
    double tolerance = 1E-9;
  };
  const Case cases[] = {
      {"series L keeps r", {'L', 0.2, 'S'}, [](Cx g) { return test::impedanceOf(g, 1).real(); }},
      {"series open stub keeps r",
       {'T', 0.5, '1', 60, 0.8, 0},
       [](Cx g) { return test::impedanceOf(g, 1).real(); }},
      {"parallel C keeps g", {'C', 40, 'P'}, [](Cx g) { return (1.0 / test::impedanceOf(g, 1)).real(); }},
      {"parallel short stub keeps g",
       {'T', 0.3, '4', 40, 1, 0},
       [](Cx g) { return (1.0 / test::impedanceOf(g, 1)).real(); },
       1E-7},
      {"matched lossless line keeps |gamma|", {'T', 0.9, '0', 50, 0.7, 0}, [](Cx g) { return std::abs(g); }},
      {"transformer keeps x/r",
       {'M', 2.5, ' '},
       [](Cx g) {
         const Cx z = test::impedanceOf(g, 1);
         return z.imag() / z.real();
       }},
  };
  const Cx zs(20, -30);
  for (const Case& c : cases) {
    ProgramState st;
    Framebuffer fb;
    test::setUpChain(st, zs, {c.elem}, 50);
    evaluateNetwork(st, fb);
    const double want = c.invariant(test::gammaOf(zs / 50.0, 1));
    for (int p = 1; p <= 50; ++p) {
      const double got = c.invariant(arcGamma(st, 1, p));
      ASSERT_NEAR(got, want, c.tolerance * (1 + std::fabs(want))) << c.name << " p=" << p;
    }
  }
}

TEST(Evaluation, StubPathsStartAtTheirTermination) {
  const Cx zs(20, -30);
  // the first of 100 samples: a short piece of stub
  struct Case {
    char conn;
    Cx nearGamma;
  };
  const Case cases[] = {{'1', {1, 0}}, {'2', test::gammaOf(zs)}, {'3', test::gammaOf(zs)}, {'4', {-1, 0}}};
  for (const Case& c : cases) {
    ProgramState st;
    Framebuffer fb;
    test::setUpChain(st, zs, {{'T', 0.5, c.conn, 50, 1, 0}}, 100);
    evaluateNetwork(st, fb);
    EXPECT_LT(std::abs(arcGamma(st, 1, 1) - c.nearGamma), 0.05) << c.conn;
  }
}

TEST(Evaluation, CascadeLineTurnsClockwise) {
  ProgramState st;
  Framebuffer fb;
  test::setUpChain(st, {20, -30}, {{'T', 0.5, '0', 50, 1, 0}}, 20);  // a sixth of a wavelength
  evaluateNetwork(st, fb);
  double previous = std::arg(test::gammaOf({20, -30}));
  for (int p = 1; p <= 20; ++p) {
    const double angle = std::arg(arcGamma(st, 1, p));
    double turn = angle - previous;
    if (turn > 3.2) turn -= 2 * 3.1415927;
    EXPECT_LT(turn, 0) << p;
    previous = angle;
  }
}

TEST(Evaluation, AbsurdRangesStayInsideTheTables) {
  ProgramState st;
  Framebuffer fb;
  test::setUpChain(st, {20, -30}, {{'L', 0.05, 'S'}});
  st.evalFrom = 0;  // element 0 is the start point, not an element
  st.evalTo = 1;
  evaluateNetwork(st, fb);
  EXPECT_EQ(st.nodeGamma[0][2], 1);
  EXPECT_EQ(st.nodeGamma[1][2], 1);
  st.evalFrom = 1;
  st.evalTo = 1E9;  // no such elements: the loop stops at the last table row
  evaluateNetwork(st, fb);
  EXPECT_TRUE(std::isfinite(st.qPenalty));
}

}  // namespace
}  // namespace vtr

namespace vtr {
namespace {

// Zero, negative, tiny and huge values of every kind and connection: the
// evaluation runs to its end and nothing that is not a number reaches the
// nodes, the stored arcs, the path end or the penalty.
TEST(Evaluation, ExtremeValuesNeverProduceNonNumbers) {
  const test::Elem shapes[] = {{'Z', 0, 'S'}, {'Z', 0, 'P'}, {'L', 0, 'S'}, {'L', 0, 'P'},
                               {'C', 0, 'S'}, {'C', 0, 'P'}, {'T', 0, '0'}, {'T', 0, '1'},
                               {'T', 0, '2'}, {'T', 0, '3'}, {'T', 0, '4'}, {'M', 0, ' '}};
  const double values[] = {0, -1, 1E-300, 1E300, -1E300, 0.25};
  for (double f0 : {0.0, 100.0}) {
    for (const test::Elem& shape : shapes) {
      for (double value : values) {
        for (double aux : values) {
          ProgramState st;
          Framebuffer fb;
          giveEndMarkerSprite(st);
          test::Elem e = shape;
          e.value = value;
          e.aux0 = e.aux1 = e.aux2 = aux;
          test::setUpChain(st, {20, -30}, {e, {'L', 0.05, 'S'}}, 7);
          st.f0Mhz = f0;
          st.qWeight = 1;
          evaluateNetwork(st, fb);
          evaluateNetwork(st, fb);  // erase and redraw
          const auto where = [&] {
            return std::string(1, e.kind) + e.connection + " v=" + std::to_string(value) +
                   " aux=" + std::to_string(aux) + " f0=" + std::to_string(f0);
          };
          for (int k = 1; k <= 2; ++k)
            for (int j = 0; j < 2; ++j) ASSERT_TRUE(std::isfinite(st.nodeGamma[k][j])) << where();
          for (const auto& row : st.arcPixels)
            for (double v : row) ASSERT_TRUE(std::isfinite(v)) << where();
          ASSERT_TRUE(std::isfinite(st.endPixX) && std::isfinite(st.endPixY)) << where();
          ASSERT_TRUE(std::isfinite(st.qPenalty)) << where();
          ASSERT_TRUE(std::isfinite(st.outGamma.re) && std::isfinite(st.outGamma.im)) << where();
        }
      }
    }
  }
}

}  // namespace
}  // namespace vtr
