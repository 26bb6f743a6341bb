// The automatic tuning: its schedule of steps and Q weights, the trial on
// each free element, Esc after a sweep, and what it puts back at the end.
#include "editing/auto_tune.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../network/network_test_support.h"
#include "chart/coordinate_map.h"
#include "editing/element_editor.h"
#include "editing/number_field.h"
#include "editing_fixture.h"
#include "network/network_evaluation.h"

namespace vtr {
namespace {

using test::Cx;
using test::Elem;

constexpr int kMarkCol = 78;  // the "X" of an excluded element in the list

// A headless platform that notes the Q weight at every sweep's poll and can
// answer one of those polls with Esc.
class SweepWatch : public HeadlessPlatform {
 public:
  std::function<void()> onPoll;
  std::string pollKeyWhileRunning() override {
    ++sweeps;
    if (onPoll) onPoll();
    return sweeps == escAt ? std::string(1, 27) : std::string();
  }
  int sweeps = 0;
  int escAt = 0;  // 0 = never
};

class AutoTune : public test::EditingFixture<SweepWatch> {
 protected:
  void chain(Cx zStart, std::initializer_list<Elem> elems) {
    test::setUpChain(st, zStart, elems);
    for (int k = 1; k <= st.elemCount; ++k) showElementLine(st, fb(), k);
    evaluateNetwork(st, fb());
    io.onPoll = [this] { weights.push_back(st.qWeight); };
  }
  void run() { autoTune(st, io); }
  std::vector<double> weights;  // qWeight at the end of every sweep
};

TEST_F(AutoTune, SingleSeriesResistorReachesFortyOhmWithoutPenalty) {
  // 10 ohm start, R = 20 in series, Z0 = 50, target the chart centre: R
  // should end near 40 ohm, and with one free element the weight stays 0.
  chain(10, {{'Z', 20, 'S', 0}});
  std::vector<double> penalties;
  io.onPoll = [this, &penalties] {
    weights.push_back(st.qWeight);
    penalties.push_back(st.qPenalty);
  };
  run();
  EXPECT_EQ(io.sweeps, 210);
  EXPECT_NEAR(st.elemData[1][1], 40, 40 * 0.001 + 1e-9);  // within one step of 0.1 %
  EXPECT_EQ(st.elemAux[1][0], 0);
  for (double w : weights) EXPECT_EQ(w, 0);
  for (double p : penalties) EXPECT_EQ(p, 0);
  EXPECT_EQ(st.tuneStep, 100);
  EXPECT_EQ(st.ptsPerArcNew, st.ptsPerArcSet);
  EXPECT_EQ(st.reevalPending, 1);  // the main loop redraws the path in full
  EXPECT_EQ(st.evalFrom, 1);
  EXPECT_EQ(st.fullEvalFlag, 0);
}

TEST_F(AutoTune, WeightFollowsTheScheduleWithMoreThanTwoFreeElements) {
  chain({25, -30}, {{'L', 0.07, 'S'}, {'C', 25, 'P'}, {'L', 0.01, 'S'}});
  run();
  ASSERT_EQ(weights.size(), 210u);
  for (int pass = 1; pass <= 7; ++pass)
    for (int s = 1; s <= 30; ++s) {
      const double w = weights[static_cast<std::size_t>((pass - 1) * 30 + s - 1)];
      const double expected = s >= 15 ? 0 : pass == 6 ? 1.0 / 3000 : 1.0 / 7;
      EXPECT_EQ(w, expected) << "pass " << pass << " sweep " << s;
    }
}

TEST_F(AutoTune, TwoFreeElementsMatchOnDistanceAloneAndAnExcludedOneKeepsItsBits) {
  const double odd = 0.0123456789012345;
  chain({25, -30}, {{'L', 0.07, 'S'}, {'L', odd, 'S'}, {'C', 25, 'P'}});
  st.selElem = 2;
  toggleNoAuto(st, fb());
  ASSERT_EQ(st.noAutoCount, 1);
  const int mark = fb().cellChar(14, kMarkCol);
  ASSERT_EQ(mark, 'X');
  run();
  for (double w : weights) EXPECT_EQ(w, 0);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(st.elemData[2][1]), std::bit_cast<std::uint64_t>(odd));
  EXPECT_EQ(fb().cellChar(14, kMarkCol), 'X');
  // Elements 1 and 3 still match the load with element 2 in the chain.
  evaluateNetwork(st, fb());
  EXPECT_LT(std::hypot(st.outGamma.re, st.outGamma.im), 0.01);
}

TEST_F(AutoTune, ThreeElementMatchReachesLowSwr) {
  // 25 - j30 ohm at 100 MHz: 0.0875352 uH in series brings it to 25 + j25,
  // 31.831 pF in parallel to 50 ohm; a 1:1 transformer after them is the
  // third element. Start from values well off that match.
  chain({25, -30}, {{'L', 0.04, 'S'}, {'C', 15, 'P'}, {'M', 1.0, ' '}});
  auto swr = [this] {
    const double mag = std::hypot(st.outGamma.re, st.outGamma.im);
    return (1 + mag) / (1 - mag);
  };
  ASSERT_GT(swr(), 2);
  run();
  evaluateNetwork(st, fb());
  EXPECT_LT(swr(), 1.1);
}

TEST_F(AutoTune, WhileItRunsThePromptSaysSoAndEveryElementIsDrawnWithOnePoint) {
  chain({25, -30}, {{'L', 0.06, 'S'}, {'C', 22, 'P'}, {'L', 0.01, 'S'}});
  st.ptsPerArcSet = st.ptsPerArcNew = 20;
  evaluateNetwork(st, fb());  // drawn with 20 points
  fb().printText(23, 60, "earlier prompt text", 15);
  std::string rows[3];
  double drawn = 0, perArc = 0;
  io.onPoll = [&] {
    if (io.sweeps != 1) return;
    for (int r = 0; r < 3; ++r) rows[r] = text(22 + r, 60, 19);
    drawn = st.ptsPerArcDrawn;
    perArc = st.ptsPerArcNew;
  };
  io.escAt = 1;
  run();
  EXPECT_EQ(rows[0], "    Autotuning     ");
  EXPECT_EQ(rows[1], std::string(19, ' '));
  EXPECT_EQ(rows[2], "press <ESC> to quit");
  EXPECT_EQ(perArc, 1);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(st.ptsPerArcNew, 20);
  EXPECT_EQ(text(23, 60, 19), "earlier prompt text");
}

TEST_F(AutoTune, EscInTheFirstSweepStopsAfterItAndPutsBackStepPointsAndPrompt) {
  chain({25, -30}, {{'L', 0.06, 'S'}, {'C', 22, 'P'}});
  st.tuneStep = st.tuneStepSaved = 1000;  // chosen with F7
  st.ptsPerArcSet = 20;
  fb().printText(22, 60, "earlier prompt text", 15);
  const std::vector<int> before = promptPixels();
  io.escAt = 1;
  run();
  EXPECT_EQ(io.sweeps, 1);
  EXPECT_NE(st.elemData[1][1], 0.06);  // the first sweep's moves stay
  EXPECT_EQ(st.tuneStep, 1000);
  EXPECT_EQ(st.ptsPerArcNew, 20);
  EXPECT_EQ(promptPixels(), before);
  EXPECT_EQ(text(24, 60, 19), std::string(19, ' '));
}

TEST_F(AutoTune, OnTheOptimumEveryTrialFailsBothWaysAndEndsOneStepPairBelow) {
  // Output exactly at the cursor point with weight 0: each free value ends
  // its first trial at v (1 + a)^2 (1 - a)^2.
  chain(50, {{'Z', 0, 'S', 0}, {'L', 0.1, 'S'}});
  // The target is the current output point.
  const ChartPoint p = gammaToChart(st.outGamma.re, st.outGamma.im);
  st.cursorX = p.x;
  st.cursorY = p.y;
  io.escAt = 1;
  run();
  const double a = 0.01;
  EXPECT_DOUBLE_EQ(st.elemData[2][1], 0.1 * (1 + a) * (1 - a) * (1 - a) * (1 + a));
}

}  // namespace
}  // namespace vtr
