// The broadband optimiser on a load that is hard to match over a wide band,
// 200 ohm in parallel with 10 pF (Q 5 at 400 MHz), Z0 = 50, 300..500 MHz:
// optimality, the physical bound, the program's evaluation behind every
// figure, lossy parts, series values and the yield of F10's draws.
#include "rf/broadband_optimiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "analysis/design_state.h"
#include "rf/bode_fano_bound.h"
#include "rf/match_sweep.h"
#include "rf/matching_synthesis.h"
#include "rf/tolerance_draw.h"
#include "rf/uniform_random.h"
#include "state/design_mapping.h"

namespace vtr {
namespace {

BroadbandOptions hardLoad(int maxParts) {
  BroadbandOptions o;
  o.f1Mhz = 300;
  o.f2Mhz = 500;
  o.maxParts = maxParts;
  o.load.model = LoadModel{true, 200, std::nullopt, 10};
  return o;
}

const BroadbandNetwork& firstOfSize(const BroadbandResult& r, std::size_t parts) {
  return *std::find_if(r.networks.begin(), r.networks.end(),
                       [&](const BroadbandNetwork& n) { return n.topology.size() == parts; });
}

double gammaOf(double swr) { return (swr - 1) / (swr + 1); }

// The worst SWR of a lossless network from the program's own evaluation of
// its net-file chain (the block evaluation is bit for bit the scalar one).
double programWorstSwr(const BroadbandResult& r, const BroadbandNetwork& n) {
  const ChainModel m = broadbandChainModel(r, n, 50);
  std::vector<Complex> g(r.fMhz.size());
  chainInputGammas(m, r.fMhz.data(), g.data(), g.size());
  double worst = 0;
  for (const Complex& x : g) worst = std::max(worst, std::hypot(x.re, x.im));
  return swrOf(worst);
}

TEST(BroadbandOptimiser, BestThreePartNetworkIsAMinimaxOptimumNeverBelowTheBound) {
  const BroadbandOptions o = hardLoad(3);
  const BroadbandResult r = optimiseBroadband(o);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.bodeFanoGamma);
  EXPECT_NEAR(*r.bodeFanoGamma, std::exp(-1.25), 1e-7);  // pi / (2 pi 200 MHz * 200 ohm * 10 pF)
  EXPECT_GE(r.fMhz.size(), 101u);
  const BroadbandNetwork& best = firstOfSize(r, 3);
  const std::vector<double> noLoss(3, 0);
  for (std::size_t k = 0; k < 3; ++k) {
    for (const double factor : {1.005, 0.995}) {
      std::vector<double> v = best.values;
      v[k] *= factor;
      EXPECT_GE(ladderWorstSwr(o, r, best.topology, v, noLoss), best.worstSwr)
          << topologyText(best.topology) << " part " << k + 1 << " x" << factor;
    }
  }
  for (const BroadbandNetwork& n : r.networks) {
    EXPECT_GE(gammaOf(n.worstSwr), *r.bodeFanoGamma) << topologyText(n.topology);
    EXPECT_NEAR(programWorstSwr(r, n), n.worstSwr, 1e-12 * n.worstSwr) << topologyText(n.topology);
  }
  // Ranked: no network listed after one with a worse SWR.
  for (std::size_t i = 1; i < r.networks.size(); ++i)
    EXPECT_LE(r.networks[i - 1].listedWorstSwr, r.networks[i].listedWorstSwr + 1e-9);
  // More parts reach lower: the best of three beats the best of two.
  EXPECT_LT(best.worstSwr, firstOfSize(r, 2).worstSwr);
}

TEST(BroadbandOptimiser, AMatchedLoadGetsTheEmptyNetwork) {
  BroadbandOptions o;
  o.f1Mhz = 100;
  o.f2Mhz = 200;
  o.load.fixedOhm = {50, 0};
  const BroadbandResult r = optimiseBroadband(o);
  EXPECT_TRUE(r.matched);
  ASSERT_EQ(r.networks.size(), 1u);
  EXPECT_TRUE(r.networks[0].topology.empty());
  EXPECT_TRUE(r.networks[0].chain.empty());
  EXPECT_EQ(r.networks[0].worstSwr, 1);
}

TEST(BroadbandOptimiser, OneFrequencyGivesTheClosedFormLSection) {
  BroadbandOptions o;
  o.f1Mhz = o.f2Mhz = 400;
  o.maxParts = 2;
  o.load.fixedOhm = {25, -30};
  const BroadbandResult r = optimiseBroadband(o);
  ASSERT_FALSE(r.networks.empty());
  const BroadbandNetwork& best = r.networks[0];
  ASSERT_EQ(best.topology.size(), 2u);
  EXPECT_LT(best.worstSwr, 1 + 1e-9);
  MatchProblem p;
  p.f0Mhz = 400;
  p.loadOhm = {25, -30};
  bool found = false;
  for (const MatchSolution& s : lSectionMatches(p)) {
    bool same = s.chain.size() == 2;
    for (std::size_t k = 0; same && k < 2; ++k) {
      same = s.chain[k].kind == best.topology[k].kind &&
             s.chain[k].connection == best.topology[k].connection &&
             std::abs(s.chain[k].value / best.values[k] - 1) < 1e-6;
    }
    found = found || same;
  }
  EXPECT_TRUE(found) << topologyText(best.topology) << " " << best.values[0] << " " << best.values[1];
}

// With Q = 1e9 the loss changes nothing. With Q = 20 the loss is in every
// figure, and the result is an optimum of the lossy problem; its worst SWR
// is lower than the lossless one here: the loss absorbs part of the
// reflected power (as a pad would), which no lossless network can do.
TEST(BroadbandOptimiser, LossyPartsAreOptimisedWithTheirLoss) {
  BroadbandOptions o = hardLoad(2);
  const double lossless = optimiseBroadband(o).networks[0].worstSwr;
  o.qL = o.qC = 1e9;
  EXPECT_NEAR(optimiseBroadband(o).networks[0].worstSwr, lossless, 1e-6);
  o.qL = o.qC = 20;
  const BroadbandResult r = optimiseBroadband(o);
  const BroadbandNetwork& best = r.networks[0];
  for (std::size_t k = 0; k < best.values.size(); ++k) {
    // R = X(f0)/Q
    const double w = 2 * piConst * r.f0Mhz, v = best.values[k];
    const double x = best.topology[k].kind == kKindL ? w * v : 1 / (w * v * 1E-6);
    EXPECT_NEAR(best.lossOhm[k], x / 20, 1e-12 * x);
    for (const double factor : {1.005, 0.995}) {
      std::vector<double> nudged = best.values, loss = best.lossOhm;
      nudged[k] *= factor;
      loss[k] *= best.topology[k].kind == kKindL ? factor : 1 / factor;
      EXPECT_GE(ladderWorstSwr(o, r, best.topology, nudged, loss), best.worstSwr) << k << " x" << factor;
    }
  }
  const std::vector<double> noLoss(best.values.size(), 0);
  EXPECT_NE(ladderWorstSwr(o, r, best.topology, best.values, noLoss), best.worstSwr);
  EXPECT_LT(best.worstSwr, lossless);
}

TEST(BroadbandOptimiser, SeriesValuesAreMembersFoundByASearchNotByRounding) {
  BroadbandOptions o = hardLoad(3);
  o.series = ESeries::E12;
  const BroadbandResult r = optimiseBroadband(o);
  for (const BroadbandNetwork& n : r.networks) {
    ASSERT_EQ(n.seriesValues.size(), n.values.size());
    std::vector<double> rounded;
    for (const double v : n.seriesValues) EXPECT_EQ(roundToESeries(v, ESeries::E12), v) << v;
    for (const double v : n.values) rounded.push_back(*roundToESeries(v, ESeries::E12));
    const std::vector<double> noLoss(n.values.size(), 0);
    ASSERT_TRUE(n.seriesWorstSwr);
    EXPECT_EQ(ladderWorstSwr(o, r, n.topology, n.seriesValues, noLoss), *n.seriesWorstSwr);
    EXPECT_LE(*n.seriesWorstSwr, ladderWorstSwr(o, r, n.topology, rounded, noLoss))
        << topologyText(n.topology);
    EXPECT_EQ(n.listedWorstSwr, *n.seriesWorstSwr);
  }
}

// Several loads of R with one L or C, every ladder up to four parts: each
// listed ladder is the optimum of its own problem (no single value moved by
// +-0.5 % lowers its worst SWR in the exact evaluation; the old search left
// ladders 0.1 % and more above their optimum) and never below the
// Bode-Fano bound of its load.
TEST(BroadbandOptimiser, EveryLadderIsItsOwnOptimumAboveTheBound) {
  struct Case {
    LoadModel model;
    double f1, f2;
  } cases[] = {
      {{true, 200, std::nullopt, 10}, 300, 500},    // parallel RC
      {{false, 15, 0.04, std::nullopt}, 400, 480},  // series RL
      {{false, 2, std::nullopt, 5}, 140, 160},      // series RC, Q 106 at f0
      {{true, 500, 0.1, std::nullopt}, 200, 260},   // parallel RL
  };
  for (const Case& c : cases) {
    BroadbandOptions o = hardLoad(4);
    o.load.model = c.model;
    o.f1Mhz = c.f1;
    o.f2Mhz = c.f2;
    const BroadbandResult r = optimiseBroadband(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.bodeFanoGamma) << loadModelText(c.model);
    EXPECT_EQ(r.networks.size(), ladderTopologies(4).size());
    for (const BroadbandNetwork& n : r.networks) {
      const std::vector<double> noLoss(n.values.size(), 0);
      EXPECT_GE(gammaOf(n.worstSwr), *r.bodeFanoGamma) << topologyText(n.topology);
      for (std::size_t k = 0; k < n.values.size(); ++k) {
        for (const double factor : {1.005, 0.995}) {
          std::vector<double> v = n.values;
          v[k] *= factor;
          // Lower by more than rounding. A part beyond normalised 1e-3 ..
          // 1e3 has all but vanished (blocks or shorts): the ladder is a
          // shorter one, whose optimum it approaches as the part goes on
          // vanishing, for ever smaller gains.
          if (n.normalisedAtF0[k] < 1e-3 || n.normalisedAtF0[k] > 1e3) continue;
          EXPECT_GE(ladderWorstSwr(o, r, n.topology, v, noLoss), n.worstSwr * (1 - 1e-12))
              << loadModelText(c.model) << " " << topologyText(n.topology) << " part " << k + 1 << " x"
              << factor;
        }
      }
    }
  }
}

// A load far from Z0 (2 ohm in series with 5 pF, Q 106 at 150 MHz) whose
// forced four-part ladder has its optimum at a series part of normalised
// reactance 37, outside the range of the seeds near rho = 1: an independent
// minimax search of that ladder reaches a worst SWR of 14.354.
TEST(BroadbandOptimiser, AForcedLadderReachesItsOwnOptimumFarFromRhoOne) {
  BroadbandOptions o;
  o.f1Mhz = 140;
  o.f2Mhz = 160;
  o.load.model = LoadModel{false, 2, std::nullopt, 5};
  std::string error;
  o.topologies = {*parseTopology("LP,LS,CP,LS", error)};
  const BroadbandResult r = optimiseBroadband(o);
  ASSERT_EQ(r.networks.size(), 1u);
  EXPECT_LE(r.networks[0].worstSwr, 14.4);
  EXPECT_GT(r.networks[0].normalisedAtF0[1], 10);
}

// The series members two either side of a value (it too where it is one).
std::vector<double> twoEitherSide(double v, ESeries s) {
  const auto [lo, hi] = *eSeriesBracket(v, s);
  std::set<double> m = {lo, hi};
  const int reach = lo == hi ? 2 : 1;
  for (int k = 1; k <= reach; ++k) {
    if (const auto below = eSeriesStep(lo, s, -k)) m.insert(*below);
    if (const auto above = eSeriesStep(hi, s, k)) m.insert(*above);
  }
  return {m.begin(), m.end()};
}

// The discrete search never loses to trying every combination of the two
// series members either side of each part, for E12 and E24 on ladders of
// two and three parts.
TEST(BroadbandOptimiser, SeriesSearchBeatsEveryCombinationOfTwoMembersEitherSide) {
  const LoadModel loads[] = {
      {true, 200, std::nullopt, 10}, {false, 15, 0.04, std::nullopt}, {false, 2, std::nullopt, 5}};
  const double bands[][2] = {{300, 500}, {400, 480}, {140, 160}};
  for (std::size_t l = 0; l < std::size(loads); ++l) {
    for (const ESeries s : {ESeries::E12, ESeries::E24}) {
      BroadbandOptions o = hardLoad(3);
      o.load.model = loads[l];
      o.f1Mhz = bands[l][0];
      o.f2Mhz = bands[l][1];
      o.series = s;
      const BroadbandResult r = optimiseBroadband(o);
      for (const BroadbandNetwork& n : r.networks) {
        if (n.topology.size() < 2) continue;
        std::vector<std::vector<double>> cand;
        std::size_t combinations = 1;
        for (const double v : n.values) {
          cand.push_back(twoEitherSide(v, s));
          combinations *= cand.back().size();
        }
        const std::vector<double> noLoss(n.values.size(), 0);
        double exhaustive = std::numeric_limits<double>::infinity();
        for (std::size_t c = 0; c < combinations; ++c) {
          std::vector<double> v;
          std::size_t rest = c;
          for (const std::vector<double>& choices : cand) {
            v.push_back(choices[rest % choices.size()]);
            rest /= choices.size();
          }
          exhaustive = std::min(exhaustive, ladderWorstSwr(o, r, n.topology, v, noLoss));
        }
        EXPECT_LE(*n.seriesWorstSwr, exhaustive * (1 + 1e-9))
            << loadModelText(loads[l]) << " " << topologyText(n.topology);
      }
    }
  }
}

// The yield counts the copies that F10 would draw of the written network,
// each judged over the band by the program's evaluation.
TEST(BroadbandOptimiser, YieldIsThatOfF10sCopiesOfTheWrittenNetwork) {
  BroadbandOptions o = hardLoad(2);
  o.f1Mhz = 380;
  o.f2Mhz = 420;
  o.tolLPercent = 5;
  o.tolCPercent = 10;
  o.copies = 400;
  o.swrLimit = 1.65;
  const Topology lpLs = {{kKindL, kConnParallel}, {kKindL, kConnSeries}};
  o.topologies = {lpLs, {{kKindL, kConnParallel}, {kKindL, kConnSeries}, {kKindC, kConnParallel}}};
  const BroadbandResult r = optimiseBroadband(o);
  ASSERT_EQ(r.networks.size(), 2u);
  for (const BroadbandNetwork& n : r.networks) {
    auto nominal = std::make_unique<ProgramState>();
    storeChainDesign(*nominal, broadbandChainModel(r, n, 50), r.f0Mhz);
    auto copy = std::make_unique<ProgramState>(*nominal);
    std::uint64_t rng = kRandomSeed;
    std::size_t passing = 0;
    std::vector<Complex> g(r.fMhz.size());
    for (std::size_t c = 0; c < o.copies; ++c) {
      drawToleranceCopy(*copy, *nominal, Tolerances{0, 10, 5, 0, 0, 0}, rng);
      chainInputGammas(chainModel(*copy), r.fMhz.data(), g.data(), g.size());
      bool pass = true;
      for (const Complex& x : g) pass = pass && swrOf(std::hypot(x.re, x.im)) <= o.swrLimit;
      passing += pass ? 1 : 0;
    }
    ASSERT_TRUE(n.yieldPercent);
    EXPECT_DOUBLE_EQ(*n.yieldPercent, 100.0 * static_cast<double>(passing) / 400) << topologyText(n.topology);
    EXPECT_GT(*n.yieldPercent, 0);
    EXPECT_LT(*n.yieldPercent, 100);
  }
  // Here the network of the lower SWR has the lower yield: the ranks differ.
  EXPECT_NE(r.networks[0].topology, lpLs);
  o.rankByYield = true;
  const BroadbandResult byYield = optimiseBroadband(o);
  EXPECT_EQ(byYield.networks[0].topology, lpLs);
  EXPECT_GE(*byYield.networks[0].yieldPercent, *byYield.networks[1].yieldPercent);
}

TEST(BroadbandOptimiser, TopologiesAreParsedAndEachEquivalenceClassSearchedOnce) {
  struct Parse {
    const char* text;
    bool ok;
  };
  for (const Parse& c :
       {Parse{"LS,CP,LS,CP", true}, Parse{"CP", true}, Parse{"LS,XP", false}, Parse{"LS,", false},
        Parse{"ls", false}, Parse{"LS,LS,LS,LS,LS,LS,LS,LS,LS", false}, Parse{"", false}}) {
    std::string error;
    const auto t = parseTopology(c.text, error);
    EXPECT_EQ(t.has_value(), c.ok) << c.text;
    if (t) {
      EXPECT_EQ(topologyText(*t), c.text);
    }
    if (!t) {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
  // Every ladder of up to three parts is equivalent to exactly one listed.
  const std::vector<Topology> listed = ladderTopologies(3);
  std::set<std::string> forms;
  for (const Topology& t : listed) {
    EXPECT_EQ(canonicalTopology(t), t);
    EXPECT_TRUE(forms.insert(topologyText(t)).second) << topologyText(t);
  }
  const LadderPart parts[] = {
      {kKindL, kConnSeries}, {kKindC, kConnSeries}, {kKindL, kConnParallel}, {kKindC, kConnParallel}};
  for (const LadderPart& a : parts)
    for (const LadderPart& b : parts)
      for (const LadderPart& c : parts)
        EXPECT_TRUE(forms.count(topologyText(canonicalTopology({a, b, c})))) << topologyText({a, b, c});
  EXPECT_TRUE(forms.count("LS,CS"));   // a series resonator
  EXPECT_FALSE(forms.count("CS,LS"));  // the same resonator
  EXPECT_EQ(ladderTopologies(1).size(), 4u);
  EXPECT_EQ(ladderTopologies(2).size(), 4u + 10u);
}

TEST(BroadbandOptimiser, BadOptionsAreNamed) {
  struct Case {
    const char* what;
    void (*change)(BroadbandOptions&);
  };
  const Case cases[] = {
      {"F1 > F2", [](BroadbandOptions& o) { o.f1Mhz = 600; }},
      {"0 parts", [](BroadbandOptions& o) { o.maxParts = 0; }},
      {"9 parts", [](BroadbandOptions& o) { o.maxParts = 9; }},
      {"Q 0", [](BroadbandOptions& o) { o.qL = 0; }},
      {"one tolerance", [](BroadbandOptions& o) { o.tolLPercent = 5; }},
      {"SWR limit 1", [](BroadbandOptions& o) { o.swrLimit = 1; }},
  };
  for (const Case& c : cases) {
    BroadbandOptions o = hardLoad(2);
    c.change(o);
    const BroadbandResult r = optimiseBroadband(o);
    EXPECT_FALSE(r.error.empty()) << c.what;
    EXPECT_TRUE(r.networks.empty()) << c.what;
  }
}

}  // namespace
}  // namespace vtr
