// The net files of the matching synthesis, opened in the program: every
// solution, written as vtr-match writes it, is loaded with ctrl-R and its
// path ends at the chart centre; the keys then tune it.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/design_state.h"
#include "core/atomic_file.h"
#include "io/net_file.h"
#include "main_loop_fixture.h"
#include "rf/broadband_optimiser.h"
#include "rf/match_chain.h"
#include "rf/matching_synthesis.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;
using test::ExactPlatform;

const std::string kCtrlR(1, static_cast<char>(18));

struct Design {
  Complex load;
  double lineOhm, velocityFactor;
  const LoadTable* table = nullptr;
  double rows = 0;
};

// Writes every solution of `d` as N.vtr from `number` on; returns the chain
// length of each file.
std::vector<int> writeSolutions(const Design& d, const fs::path& dir, int& number) {
  MatchLoad load{d.load, d.table, d.rows};
  MatchProblem p;
  p.z0Ohm = 50;
  p.f0Mhz = 100;
  p.loadOhm = matchLoadAt(load, p.f0Mhz);
  p.lineOhm = d.lineOhm;
  p.velocityFactor = d.velocityFactor;
  std::vector<int> lengths;
  for (const MatchSolution& s : allMatches(p)) {
    ProgramState made;
    made.netSignature = kNetSignature;
    storeMatchDesign(made, p, load, s.chain);
    std::string error;
    EXPECT_TRUE(
        writeFileAtomically((dir / (std::to_string(++number) + ".vtr")).string(), formatNetFile(made), error))
        << error;
    lengths.push_back(static_cast<int>(s.chain.size()));
  }
  return lengths;
}

double endGamma(const ProgramState& st) {
  const auto n = static_cast<std::size_t>(st.elemCount);
  return std::hypot(st.nodeGamma[n][0], st.nodeGamma[n][1]);
}

TEST(VtrMatchNetFiles, EverySolutionOpensWithCtrlRAtTheChartCentre) {
  const test::ScratchDir scratch("match_net_files");
  const fs::path& dir = scratch.path();
  LoadTable table{};
  table[1] = {90, 80, 10};
  table[2] = {100, 100, -20};
  table[3] = {110, 120, -10};
  const Design designs[] = {
      {{25, -30}, 50, 1},      // r < 1, g < 1: four L-sections
      {{100, 50}, 75, 0.66},   // inside r = 1, another line
      {{20, 10}, 50, 1},       // inside g = 1
      {{}, 50, 1, &table, 3},  // a load file: the file holds its value at f0
  };
  ProgramState st;
  ExactPlatform io;
  test::startProgram(st, io);
  st.dataPath = dir.string() + "/";

  int number = 0, checked = 0;
  for (const Design& d : designs) {
    int file = number;
    for (const int length : writeSolutions(d, dir, number)) {
      ++file;
      io.keys({kCtrlR});
      io.typed(std::to_string(file) + "\r");
      io.idle(3);
      io.check([&st, &checked, length, number = file, fixed = d.table == nullptr] {
        ++checked;
        EXPECT_EQ(st.elemCount, length) << number;
        EXPECT_EQ(st.zsMode, 1) << number;
        EXPECT_EQ(st.zsValue1, fixed ? st.zsValue1 : 100) << number;
        EXPECT_LT(endGamma(st), 1e-9) << number;
        EXPECT_NEAR(st.endPixX, 234, 1e-6) << number;  // the chart centre
        EXPECT_NEAR(st.endPixY, 173, 1e-6) << number;
      });
    }
  }
  // The keys tune a loaded network: "A" raises element 1 by the tuning step.
  io.keys({kCtrlR});
  io.typed("1\r");
  io.idle(3);
  io.typed("A");
  io.idle(3);
  io.check([&st, &checked] {
    ++checked;
    EXPECT_GT(endGamma(st), 1e-4);
  });
  test::runLoop(st, io);
  EXPECT_EQ(checked, number + 1);
  EXPECT_GE(number, 40);
}

// The broadband networks as vtr-match --optimise writes them (a model load
// in the admittance form, lossy parts as the lossy L and C): ctrl-R
// ends each path at the input Gamma the listing states at f0.
TEST(VtrMatchNetFiles, OptimisedNetworksOpenAtTheListedInputGamma) {
  const test::ScratchDir scratch("match_optimised_files");
  const fs::path& dir = scratch.path();
  struct Case {
    LoadModel model;
    std::optional<double> q;
  };
  const Case cases[] = {{{true, 200, std::nullopt, 10}, 40}, {{false, 10, 0.02, std::nullopt}, std::nullopt}};
  std::vector<Complex> listed;
  std::vector<double> lengths;
  for (const Case& c : cases) {
    BroadbandOptions o;
    o.f1Mhz = 300;
    o.f2Mhz = 500;
    o.f0Mhz = 420;
    o.maxParts = 2;
    o.load.model = c.model;
    o.qL = o.qC = c.q;
    const BroadbandResult r = optimiseBroadband(o);
    for (const BroadbandNetwork& n : r.networks) {
      ProgramState made;
      made.netSignature = kNetSignature;
      storeChainDesign(made, broadbandChainModel(r, n, 50), r.f0Mhz);
      std::string error;
      ASSERT_TRUE(writeFileAtomically((dir / (std::to_string(listed.size() + 1) + ".vtr")).string(),
                                      formatNetFile(made), error))
          << error;
      listed.push_back(n.gammaAtF0);
      lengths.push_back(static_cast<double>(n.chain.size()));
    }
  }
  ProgramState st;
  ExactPlatform io;
  test::startProgram(st, io);
  st.dataPath = dir.string() + "/";
  std::size_t checked = 0;
  bool lossElements = false;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    io.keys({kCtrlR});
    io.typed(std::to_string(i + 1) + "\r");
    io.idle(3);
    io.check([&, i] {
      ++checked;
      EXPECT_EQ(st.f0Mhz, 420);
      EXPECT_EQ(st.elemCount, lengths[i]);
      for (int k = 1; k <= static_cast<int>(st.elemCount); ++k)
        lossElements = lossElements || st.elemData[static_cast<std::size_t>(k)][0] == kKindLossyL ||
                       st.elemData[static_cast<std::size_t>(k)][0] == kKindLossyC;
      const auto n = static_cast<std::size_t>(st.elemCount);
      EXPECT_NEAR(st.nodeGamma[n][0], listed[i].re, 1e-12) << i + 1;
      EXPECT_NEAR(st.nodeGamma[n][1], listed[i].im, 1e-12) << i + 1;
    });
  }
  test::runLoop(st, io);
  EXPECT_EQ(checked, listed.size());
  EXPECT_TRUE(lossElements);
  EXPECT_GE(listed.size(), 20u);
}

}  // namespace
}  // namespace vtr
