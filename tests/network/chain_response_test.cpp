// The chain response without drawing against the interactive evaluation:
// the same nodes to the last bit at every frequency, for every kind of
// start point, also where a formula fails and keeps an earlier value.
#include "rf/chain_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editing/path_redraw.h"
#include "network/network_evaluation.h"
#include "network_test_support.h"
#include "state/design_mapping.h"

namespace vtr {
namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct StartCase {
  const char* name;
  double mode;
  const char* unit;
  double value1, value2;
};

const StartCase kStarts[] = {
    {"fixed", 1, "X", 30, 20},
    {"r_series_c", 2, "C", 20, 150},
    {"r_series_l", 3, "L", 12.5, 0.3},
    {"g_parallel_c", 4, "C", 0.01, 47},
    {"g_parallel_l", 5, "L", 0.03, 1.2},
    {"load_table", 6, "", 0, 0},
    {"c_of_zero_fails", 2, "C", 20, 0},
    // Far from Z0: Gamma by the scaled form, near 1 and -1.
    {"r_far_series_l", 3, "L", 1e200, 0.3},
    {"g_far_parallel_c", 4, "C", 1e200, 47},
    {"minus_z0_fails", 3, "L", -50, 0},
};

struct ChainCase {
  const char* name;
  std::initializer_list<test::Elem> elements;
};

const ChainCase kChains[] = {
    {"mixed",
     {{'C', 220, 'S'},
      {'L', 1.5, 'P'},
      {'Z', 3, 'S', -8},
      {'T', 2.7, '0', 50, 0.66, 0.02},
      {'M', 0.8, ' '},
      {'C', 330, 'P'},
      {'L', 0.22, 'S'},
      {'T', 1.1, '3', 93, 0.84, 0}}},
    // Failing formulas: a capacitance of 0, an inductance of 0 in parallel,
    // a lossless quarter-wave stub at 74.948 MHz (D = 0 at its last sample)
    // and a velocity factor of 0.
    {"failing",
     {{'C', 0, 'S'}, {'L', 0, 'P'}, {'T', 1.0, '4', 50, 1, 0}, {'T', 0.5, '0', 60, 0, 0}, {'Z', 0, 'P', 0}}},
    // Every other connection of each kind, lossy stubs of each type.
    {"other_connections",
     {{'T', 0.7, '1', 75, 0.8, 0.05},
      {'T', 0.9, '2', 60, 0.7, 0.01},
      {'Z', 10, 'P', 25},
      {'T', 1.3, '4', 40, 0.9, 0.03},
      {'M', 1.5, ' '},
      {'C', 12, 'P'},
      {'L', 0.05, 'P'},
      {'Z', 0, 'S', 40}}},
    // Elements whose tests match twice (a line in series, a transformer in
    // parallel) or never (an unknown kind), and values that overflow.
    {"odd_elements",
     {{'T', 1, 'S', 50, 0.8, 0},
      {'M', 2, 'P'},
      {'Q', 5, 'X'},
      {'C', 1e-300, 'S'},
      {'L', 1e300, 'P'},
      {'Z', 1e200, 'P', -1e200}}},
    // Codes of no kind in series and in parallel: a step of 0 in either form.
    {"no_kind_connected", {{'Q', 5, 'S', 7}, {'L', 0.3, 'S'}, {0, 2, 'P'}, {'C', 47, 'P'}}},
    // Lossy L and C in series and in parallel, an ESR of 0, and failing
    // ones: a shunt C of 0 (an infinite reactance), a shunt L of 0 (a
    // reactance of 0) and values that overflow.
    {"lossy",
     {{'l', 0.12, 'S', 0.8},
      {'c', 47, 'P', 0.3},
      {'l', 0.5, 'P', 2},
      {'c', 100, 'S', 0.05},
      {'l', 0.2, 'P', 0},
      {'c', 0, 'P', 1},
      {'l', 0, 'P', 0.5},
      {'c', 1e-300, 'P', 1e200}}},
    {"empty", {}},
};

class ChainResponseTest : public ::testing::Test {
 protected:
  std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
  ProgramState& st = *state;
  Framebuffer fb;

  void setUp(const ChainCase& chain, const StartCase& start, double points) {
    *state = ProgramState{};
    test::setUpChain(st, {30, -20}, chain.elements, points);
    st.zsMode = start.mode;
    st.zsUnit = start.unit;
    st.zsValue1 = start.value1;
    st.zsValue2 = start.value2;
    st.loadRows = 3;
    st.loadTable[1] = {10, 20, -5};
    st.loadTable[2] = {50, 35, 10};
    st.loadTable[3] = {120, 80, 60};
    st.gammaRe = st.nodeGamma[0][0];
    st.gammaIm = st.nodeGamma[0][1];
    st.dotYellow = SavedRect{1, 1, {14}, {}};
  }
};

TEST_F(ChainResponseTest, NodesAreBitForBitThoseOfTheInteractiveEvaluation) {
  const double freqs[] = {1, 7.5, 10, 30, 74.948, 100, 333.3};
  for (const ChainCase& chain : kChains) {
    for (const StartCase& start : kStarts) {
      for (const double points : {1.0, 20.0}) {
        setUp(chain, start, points);
        const ChainModel model = chainModel(st, points);
        for (const double f : freqs) {
          // The program at f0 = f: the start point recomputed where it
          // follows f0, then the whole chain evaluated and drawn.
          st.f0Mhz = f;
          redrawPath(st, fb);
          ChainNodes nodes;
          evaluateChain(model, f, nodes);
          const std::string where = std::string(chain.name) + "/" + start.name + " at " + std::to_string(f) +
                                    " MHz, " + std::to_string(points) + " points";
          for (int k = 0; k <= nodes.last; ++k) {
            const auto row = static_cast<std::size_t>(k);
            EXPECT_TRUE(sameBits(nodes.nodes[row].re, st.nodeGamma[row][0])) << where << " node " << k;
            EXPECT_TRUE(sameBits(nodes.nodes[row].im, st.nodeGamma[row][1])) << where << " node " << k;
          }
          EXPECT_EQ(nodes.last, static_cast<int>(st.elemCount)) << where;
          if (nodes.last > 0) {
            EXPECT_TRUE(sameBits(nodes.outGamma.re, st.outGamma.re)) << where;
            EXPECT_TRUE(sameBits(nodes.outGamma.im, st.outGamma.im)) << where;
          }
          const Complex in = chainInputGamma(model, f);
          EXPECT_TRUE(sameBits(in.re, st.nodeGamma[static_cast<std::size_t>(nodes.last)][0])) << where;
        }
        // Many frequencies at once (blocks and a partial block) give each
        // frequency's own result.
        std::vector<double> band(std::begin(freqs), std::end(freqs));
        for (double f = 0.5; f < 400; f *= 1.37) band.push_back(f);
        for (const double f : {0.0, -3.0, 1e300}) band.push_back(f);  // formulas that fail
        std::vector<Complex> many(band.size());
        chainInputGammas(model, band.data(), many.data(), band.size());
        for (std::size_t i = 0; i < band.size(); ++i) {
          const Complex one = chainInputGamma(model, band[i]);
          EXPECT_TRUE(sameBits(many[i].re, one.re) && sameBits(many[i].im, one.im))
              << chain.name << "/" << start.name << " at " << band[i] << " MHz, " << points << " points";
        }
        // The block arithmetic (the start point, each element alone and
        // the whole chain) in every instruction set this processor runs,
        // not only the widest, one block of the band's first lanes.
        // Once with the formulas that fail in the block (its lanes go the
        // careful way), once without (the trusting lanes stand).
        if (points != 1) continue;
        for (const std::size_t lanesFrom : {band.size(), band.size() - 3}) {
          std::array<double, kChainBlock> f{};
          for (std::size_t j = 0; j < kChainBlock; ++j) f[j] = band[j % lanesFrom];
          for (const BlockIsa isa : supportedBlockIsas()) {
            GammaBlock g;
            startPointBlockWith(isa, model.start, model.nodes[0], model.z0Ohm, f.data(), g);
            const BlockConditions c{f.data(), model.z0Ohm, model.lightSpeed};
            for (int k = 1; k <= static_cast<int>(model.evalTo); ++k) {
              const auto row = static_cast<std::size_t>(k);
              applyElementBlockWith(isa, model.elements[row], model.nodes[row], c, g);
            }
            // The whole chain at once, as the sweep runs it.
            GammaBlock whole;
            startPointBlockWith(isa, model.start, model.nodes[0], model.z0Ohm, f.data(), whole);
            applyChainBlockWith(isa, BlockMath::Exact, model.elements.data() + 1, model.nodes.data() + 1,
                                static_cast<std::size_t>(model.evalTo), c, whole);
            for (std::size_t j = 0; j < kChainBlock; ++j) {
              const Complex one = chainInputGamma(model, f[j]);
              EXPECT_TRUE(sameBits(g.re[j], one.re) && sameBits(g.im[j], one.im))
                  << chain.name << "/" << start.name << " at " << f[j] << " MHz, instruction set "
                  << static_cast<int>(isa);
              EXPECT_TRUE(sameBits(whole.re[j], one.re) && sameBits(whole.im[j], one.im))
                  << chain.name << "/" << start.name << " at " << f[j]
                  << " MHz, whole chain, instruction set " << static_cast<int>(isa);
            }
          }
        }
      }
    }
  }
}

TEST(ChainResponse, StartPointFollowsFrequencyOnlyInModesTwoToSix) {
  ProgramState st;
  st.nodeGamma[0] = {0.25, -0.5, 1};
  st.z0Ohm = 50;
  st.zsUnit = "L";
  st.zsValue1 = 50;
  st.zsValue2 = 1;
  for (const double mode : {0.0, 1.0, 7.0}) {
    st.zsMode = mode;
    const ChainModel m = chainModel(st);
    const Complex g = chainInputGamma(m, 100);
    EXPECT_EQ(g.re, 0.25) << mode;
    EXPECT_EQ(g.im, -0.5) << mode;
  }
  st.zsMode = 3;  // R = 50 in series with 1 uH: z = 1 + j 2 pi f L / 50
  const ChainModel m = chainModel(st);
  const test::Cx z(1, 2 * test::kPi * 100 / 50);
  const test::Cx want = (z - 1.0) / (z + 1.0);
  const Complex g = chainInputGamma(m, 100);
  EXPECT_NEAR(g.re, want.real(), 1e-15);
  EXPECT_NEAR(g.im, want.imag(), 1e-15);
}

// The fast evaluation (vector sin and cos, fused multiply-add) stays within
// 1e-12 of the exact one, in every instruction set, on every test design and
// on random chains of every kind and connection.
TEST_F(ChainResponseTest, FastEvaluationIsWithinOneInATrillionOfTheExactOne) {
  std::vector<double> band;
  for (double f = 0.5; f < 400; f *= 1.09) band.push_back(f);
  band.resize(band.size() - band.size() % kChainBlock + kChainBlock, 74.948);
  double worst = 0;
  const auto compare = [&](const ChainModel& model, const std::string& where) {
    std::vector<Complex> exact(band.size()), fast(band.size());
    chainInputGammas(model, band.data(), exact.data(), band.size());
    chainInputGammas(model, band.data(), fast.data(), band.size(), BlockMath::Fast);
    for (std::size_t i = 0; i < band.size(); ++i) {
      const double err = std::hypot(fast[i].re - exact[i].re, fast[i].im - exact[i].im);
      worst = std::max(worst, err);
      EXPECT_LE(err, 1e-12) << where << " at " << band[i] << " MHz";
    }
    // Each instruction set, one block.
    for (const BlockIsa isa : supportedBlockIsas()) {
      GammaBlock g;
      chainBlockStart(model, band.data(), g);
      const BlockConditions c{band.data(), model.z0Ohm, model.lightSpeed};
      const auto n = static_cast<std::size_t>(model.evalTo);
      applyChainBlockWith(isa, BlockMath::Fast, model.elements.data() + 1, model.nodes.data() + 1, n, c, g);
      for (std::size_t j = 0; j < kChainBlock; ++j) {
        EXPECT_LE(std::hypot(g.re[j] - exact[j].re, g.im[j] - exact[j].im), 1e-12)
            << where << " at " << band[j] << " MHz, instruction set " << static_cast<int>(isa);
      }
    }
  };
  for (const ChainCase& chain : kChains) {
    for (const StartCase& start : kStarts) {
      setUp(chain, start, 1);
      compare(chainModel(st, 1), std::string(chain.name) + "/" + start.name);
    }
  }
  // Random chains of up to eight elements: lumped parts in series and in
  // parallel, transformers and lines of every connection.
  std::mt19937_64 rng(36);
  std::uniform_real_distribution<double> u(0, 1);
  const char kinds[] = {'Z', 'L', 'C', 'T', 'M', 'l', 'c'};
  const char conns[] = {'S', 'P'}, lineConns[] = {'0', '1', '2', '3', '4'};
  for (int trial = 0; trial < 200; ++trial) {
    *state = ProgramState{};
    test::setUpChain(st, {5 + 200 * u(rng), -150 + 300 * u(rng)}, {}, 1);
    const int n = 1 + static_cast<int>(rng() % 8);
    for (int k = 1; k <= n; ++k) {
      const char kind = kinds[rng() % 7];
      double value = 0, aux0 = 0, aux1 = 0, aux2 = 0;
      char conn = conns[rng() % 2];
      if (kind == 'Z') value = 100 * u(rng), aux0 = -200 + 400 * u(rng);
      if (kind == 'L') value = 0.01 + 2 * u(rng);
      if (kind == 'C') value = 1 + 500 * u(rng);
      if (kind == 'l') value = 0.01 + 2 * u(rng), aux0 = u(rng) < 0.2 ? 0 : 10 * u(rng);
      if (kind == 'c') value = 1 + 500 * u(rng), aux0 = u(rng) < 0.2 ? 0 : 2 * u(rng);
      if (kind == 'M') value = 0.3 + 3 * u(rng), conn = ' ';
      if (kind == 'T') {
        value = 0.05 + 3 * u(rng), aux0 = 20 + 100 * u(rng), aux1 = 0.5 + 0.5 * u(rng);
        aux2 = u(rng) < 0.3 ? 0 : 0.2 * u(rng), conn = lineConns[rng() % 5];
      }
      st.elemData[k] = {static_cast<double>(kind), value, static_cast<double>(conn), 0, 0, 0};
      st.elemAux[k] = {aux0, aux1, aux2};
    }
    st.elemCount = st.evalTo = n;
    compare(chainModel(st, 1), "random chain " + std::to_string(trial));
  }
  // Nodes pushed onto the rim (a series capacitance of 1E-17 pF, a shunt
  // inductance of 1E-20 uH), each followed by another part: there the exact
  // evaluation's nudge of the next input decides the result, which the fast
  // one must then give too.
  for (const char conn : {'S', 'P'}) {
    *state = ProgramState{};
    const char kind = conn == 'S' ? 'C' : 'L';
    test::setUpChain(st, {30, 10},
                     {{kind, conn == 'S' ? 1E-17 : 1E-20, conn}, {'C', 10, 'P'}, {'L', 0.1, 'S'}}, 1);
    compare(chainModel(st, 1), std::string("a node on the rim, ") + conn);
  }
  // The two do differ (else the fast one would be the exact one under
  // another name), by rounding only; an unoptimised build has no vector
  // functions and gives the exact bits.
  if (fastBlockUsesVectorMath()) {
    EXPECT_GT(worst, 0);
  }
  std::printf("largest difference %.3g\n", worst);
}

}  // namespace
}  // namespace vtr
