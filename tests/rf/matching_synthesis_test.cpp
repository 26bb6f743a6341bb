// Matching synthesis: every solution, put into the program's element table
// and evaluated by the program's own network model, ends at the chart
// centre; element values, band edges and Q against independent formulas.
#include "rf/matching_synthesis.h"
#include "analysis/design_state.h"
#include "rf/element_texts.h"
#include "rf/match_chain.h"
#include "rf/match_sweep.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "network/network_evaluation.h"
#include "rf/chain_response.h"
#include "rf/elements/transmission_line.h"
#include "state/design_mapping.h"

namespace vtr {
namespace {

using Cx = std::complex<double>;

MatchProblem problem(Cx load, double lineOhm = 50, double vf = 1) {
  MatchProblem p;
  p.z0Ohm = 50;
  p.f0Mhz = 100;
  p.loadOhm = {load.real(), load.imag()};
  p.lineOhm = lineOhm;
  p.velocityFactor = vf;
  return p;
}

// The chain evaluated by evaluateNetwork from a start point formed here,
// (Z - Z0)/(Z + Z0), not by the synthesis' own state set-up.
Cx programGamma(const MatchProblem& p, const MatchSolution& s) {
  ProgramState st;
  Framebuffer fb;
  st.z0Ohm = p.z0Ohm;
  st.f0Mhz = p.f0Mhz;
  const Cx z(p.loadOhm.re, p.loadOhm.im);
  const Cx g0 = (z - p.z0Ohm) / (z + p.z0Ohm);
  st.nodeGamma[0] = {g0.real(), g0.imag(), 1};
  int k = 0;
  for (const ElementValues& e : s.chain) {
    ++k;
    st.elemData[k] = {e.kind, e.value, e.connection, 0, 0, 0};
    st.elemAux[k] = {e.aux0, e.aux1, e.aux2};
  }
  st.elemCount = k;
  st.evalFrom = 1;
  st.evalTo = k;
  evaluateNetwork(st, fb);
  return {st.nodeGamma[k][0], st.nodeGamma[k][1]};
}

std::string chainText(const MatchSolution& s) {
  std::string t(matchFamilyName(s.family));
  for (const ElementValues& e : s.chain) {
    t += " | " + elementKindText(e) + elementConnectionText(e) + " " + std::to_string(e.value);
  }
  return t;
}

// Loads on both sides of the r = 1 circle ("1 + jx") and of the g = 1
// circle ("1 + jb"), on the r = 1 circle, real and far out.
struct LoadCase {
  Cx z;
  int lSections;
};
const LoadCase kLoads[] = {
    {{25, -30}, 4},    // r < 1, g < 1
    {{5, 80}, 4},      // r < 1, g < 1, near the rim
    {{100, 50}, 2},    // inside r = 1: only shunt first
    {{250, -400}, 2},  // inside r = 1, far out
    {{20, 10}, 2},     // inside g = 1: only series first
    {{10, 0}, 2},      // real, inside g = 1
    {{100, 0}, 2},     // real, inside r = 1
    {{50, 40}, 2},     // on r = 1: a series capacitor alone (both orders find it), one shunt-first
};

TEST(MatchingSynthesis, EveryLSectionEndsAtTheCentre) {
  for (const LoadCase& c : kLoads) {
    const MatchProblem p = problem(c.z);
    const auto sols = lSectionMatches(p);
    EXPECT_EQ(static_cast<int>(sols.size()), c.lSections) << c.z;
    for (const MatchSolution& s : sols) {
      EXPECT_LT(std::abs(programGamma(p, s)), 1e-9) << c.z << " " << chainText(s);
      ASSERT_GE(s.chain.size(), 1u);
      ASSERT_LE(s.chain.size(), 2u);
      for (const ElementValues& e : s.chain) {
        EXPECT_TRUE(e.kind == kKindL || e.kind == kKindC) << chainText(s);
        EXPECT_GT(e.value, 0) << chainText(s);
      }
      if (s.chain.size() == 2) {
        EXPECT_NE(s.chain[0].connection, s.chain[1].connection);
      }
    }
  }
}

// 100 ohm to 50 ohm at 100 MHz: Q = sqrt(100/50 - 1) = 1, so the shunt arm
// at the load is 100 ohm (C = 1/(2 pi 100E6 * 100) = 15.9155 pF) and the
// series arm 50 ohm (L = 50/(2 pi 100E6) = 0.0795775 uH), pi = 3.1415927.
TEST(MatchingSynthesis, LSectionValuesInTheProgramsUnits) {
  const auto sols = lSectionMatches(problem({100, 0}));
  const double c = 1 / (2 * 3.1415927 * 100 * 100 * 1E-6);
  const double l = 50 / (2 * 3.1415927 * 100);
  bool found = false;
  for (const MatchSolution& s : sols) {
    if (s.chain.size() == 2 && s.chain[0].kind == kKindC) {
      found = true;
      EXPECT_EQ(s.chain[0].connection, kConnParallel);
      EXPECT_NEAR(s.chain[0].value, c, 1e-12 * c);
      EXPECT_EQ(s.chain[1].kind, kKindL);
      EXPECT_EQ(s.chain[1].connection, kConnSeries);
      EXPECT_NEAR(s.chain[1].value, l, 1e-12 * l);
    }
  }
  EXPECT_TRUE(found);
}

TEST(MatchingSynthesis, EveryStubMatchEndsAtTheCentreWithTheShortestLengths) {
  struct Line {
    double zl, vf;
  };
  for (const Line line : {Line{50, 1}, Line{75, 0.66}, Line{35, 0.8}}) {
    for (const LoadCase& c : kLoads) {
      const MatchProblem p = problem(c.z, line.zl, line.vf);
      const auto sols = stubMatches(p);
      // On a line of Z0 every load reaches both circles twice: two line
      // lengths, open and short, parallel and series.
      if (line.zl == 50) {
        EXPECT_EQ(sols.size(), 8u) << c.z;
      }
      const double halfWave = 299.792 / 100 / 2;
      for (const MatchSolution& s : sols) {
        EXPECT_LT(std::abs(programGamma(p, s)), 1e-9) << c.z << " " << chainText(s);
        for (const ElementValues& e : s.chain) {
          EXPECT_EQ(e.kind, kKindT);
          EXPECT_EQ(e.aux0, line.zl);
          EXPECT_EQ(e.aux1, line.vf);
          EXPECT_EQ(e.aux2, 0);
          EXPECT_GT(e.value, 0);
          EXPECT_LT(e.value / line.vf, halfWave) << chainText(s);
        }
        const double stub = s.chain.back().connection;
        EXPECT_TRUE(stub >= '1' && stub <= '4') << chainText(s);
      }
    }
  }
}

// Loads of Q 50 to 500: the program's stub ends inside the rim and its line
// near a quarter wave move the closed form off the centre; the lengths
// refined in the program's evaluation end there again.
TEST(MatchingSynthesis, StubMatchesOfHighQLoadsEndAtTheCentre) {
  struct Case {
    Cx z;
    double zl, vf;
  };
  const Case cases[] = {{{2, 400}, 50, 1}, {{5, -500}, 50, 0.8},   {{1, -100}, 30, 0.66},
                        {{3, 900}, 75, 1}, {{10, -2000}, 60, 0.7}, {{0.5, 60}, 40, 0.9}};
  for (const Case& c : cases) {
    const MatchProblem p = problem(c.z, c.zl, c.vf);
    const auto sols = stubMatches(p);
    EXPECT_GE(sols.size(), 4u) << c.z;
    for (const MatchSolution& s : sols) {
      EXPECT_LT(std::abs(programGamma(p, s)), 1e-9) << c.z << " on " << c.zl << ": " << chainText(s);
      EXPECT_LT(idealInputGamma(p, s.chain), 1e-6) << c.z << ": " << chainText(s);
    }
  }
}

TEST(MatchingSynthesis, NoStubWhereTheLineCannotReachTheCircle) {
  // A load equal to the line impedance stays where it is on that line.
  EXPECT_TRUE(stubMatches(problem({300, 0}, 300)).empty());
}

TEST(MatchingSynthesis, QuarterWaveDirectlyOrAfterTheLineThatMakesTheLoadReal) {
  const auto direct = quarterWaveMatches(problem({100, 0}));
  ASSERT_EQ(direct.size(), 1u);
  ASSERT_EQ(direct[0].chain.size(), 2u);  // the quarter wave as two eighth waves
  double turns = 0;
  for (const ElementValues& e : direct[0].chain) {
    EXPECT_NEAR(e.aux0, std::sqrt(50.0 * 100.0), 1e-12);
    EXPECT_EQ(e.connection, '0');
    turns += e.value / e.aux1 / (299.792 / 100);
  }
  // A quarter of the wavelength the program's beta gives (its pi, not M_PI).
  EXPECT_NEAR(turns, 0.25 * std::numbers::pi / 3.1415927, 1e-12);
  EXPECT_LT(std::abs(programGamma(problem({100, 0}), direct[0])), 1e-9);

  for (const LoadCase& c : kLoads) {
    for (double zl : {50.0, 75.0}) {
      const MatchProblem p = problem(c.z, zl, 0.7);
      const auto sols = quarterWaveMatches(p);
      EXPECT_EQ(sols.size(), c.z.imag() == 0 ? 1u : 2u) << c.z;
      for (const MatchSolution& s : sols) {
        EXPECT_LT(std::abs(programGamma(p, s)), 1e-9) << c.z << " " << chainText(s);
        const auto n = s.chain.size();
        ASSERT_GE(n, 2u);
        EXPECT_EQ(s.chain[n - 1].aux0, s.chain[n - 2].aux0);
      }
    }
  }
}

// The textbook model that checks the closed forms agrees with the program's
// evaluation on chains of every element kind and connection, away from a
// match too: each chain is put after the other loads.
TEST(MatchingSynthesis, IdealModelAgreesWithTheProgramsEvaluation) {
  int compared = 0;
  for (const LoadCase& made : kLoads) {
    for (const MatchSolution& s : allMatches(problem(made.z, 75, 0.7))) {
      for (const LoadCase& other : kLoads) {
        const MatchProblem p = problem(other.z, 75, 0.7);
        EXPECT_NEAR(idealInputGamma(p, s.chain), std::abs(programGamma(p, s)), 1e-9)
            << made.z << " after " << other.z << ": " << chainText(s);
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 500);
  const std::vector<ElementValues> transformer = {{kKindM, 2, kConnBlank, 0, 0, 0}};
  EXPECT_TRUE(std::isnan(idealInputGamma(problem({25, -30}), transformer)));
}

TEST(MatchingSynthesis, MatchedLoadAndAbsurdLoads) {
  EXPECT_TRUE(loadIsMatched(problem({50, 0})));
  EXPECT_FALSE(loadIsMatched(problem({50, 1e-3})));
  const double big = std::numeric_limits<double>::max();
  // Loads so far out that the closed forms lose their digits: what is
  // listed still matches in the program's evaluation. (Much further out
  // than 1e7 the program's stub ends, 1e-12 inside the rim, leave a few
  // 1e-6 of a stub match; vtr-match checks each network itself.)
  for (Cx z : {Cx{1e300, -1e300}, Cx{1e300, 0}, Cx{1e-300, 0}, Cx{big, big}, Cx{1e-9, 1e9}, Cx{1e7, 0},
               Cx{1e6, 1e6}, Cx{1e-3, -1e4}, Cx{-5, 3}, Cx{0, 0}}) {
    for (const MatchSolution& s : allMatches(problem(z))) {
      ASSERT_FALSE(s.chain.empty());
      for (const ElementValues& e : s.chain) {
        EXPECT_TRUE(std::isfinite(e.value) && e.value > 0) << z << " " << chainText(s);
      }
      EXPECT_LT(std::abs(programGamma(problem(z), s)), 1e-6) << z << " " << chainText(s);
    }
  }
  EXPECT_TRUE(allMatches(problem({-5, 3})).empty());
}

// The design stored for the net file: start point and chain as entered, the
// path ending at the chart centre.
TEST(MatchingSynthesis, StoredDesignEndsAtTheCentre) {
  const MatchProblem p = problem({25, -30});
  for (const MatchSolution& s : allMatches(p)) {
    ProgramState st;
    storeMatchDesign(st, p, MatchLoad{p.loadOhm}, s.chain);
    EXPECT_EQ(st.elemCount, static_cast<double>(s.chain.size()));
    EXPECT_EQ(st.zsMode, 1);
    EXPECT_EQ(st.zsValue1, 25);
    EXPECT_EQ(st.zsValue2, -30);
    EXPECT_EQ(st.nodeGamma[0][2], 1);
    const int n = static_cast<int>(s.chain.size());
    EXPECT_LT(std::hypot(st.nodeGamma[n][0], st.nodeGamma[n][1]), 1e-9) << chainText(s);
  }
}

// |Gamma| of a load after a shunt C and a series L, from the textbook
// impedances.
double lMatchGamma(double fMhz, double cPf, double lUh, Cx load = {100, 0}) {
  const double w = 2 * 3.1415927 * fMhz;
  const Cx y = 1.0 / load + Cx(0, w * cPf * 1E-6);
  const Cx z = 1.0 / y + Cx(0, w * lUh);
  return std::abs((z - 50.0) / (z + 50.0));
}

// The low-pass L-section from a real load r > 50 ohm at 100 MHz: a shunt C
// at the load of reactance r/Q, then a series L of 50 Q ohm, Q = sqrt(r/50 - 1).
struct LowPass {
  double q, c, l;
  explicit LowPass(double r)
      : q(std::sqrt(r / 50 - 1)),
        c(q / r / (2 * 3.1415927 * 100 * 1E-6)),
        l(50 * q / (2 * 3.1415927 * 100)) {}
  std::vector<ElementValues> chain() const {
    return {{kKindC, c, kConnParallel, 0, 0, 0}, {kKindL, l, kConnSeries, 0, 0, 0}};
  }
};

// 200 ohm to 50 ohm: Q = sqrt(3).
TEST(MatchingSynthesis, SweepFindsTheBandEdgesAndTheNodalQ) {
  const MatchProblem p = problem({200, 0});
  const LowPass lp(200);
  const double q = lp.q, c = lp.c, l = lp.l;
  const MatchResponse r =
      sweepMatch(matchChainModel(p, MatchLoad{p.loadOhm}, lp.chain()), 100, SweepBand{90, 110});
  EXPECT_LT(r.gammaAtF0, 1e-9);
  EXPECT_NEAR(r.nodalQ, q, 1e-9);
  EXPECT_NEAR(r.loadedQ(), q / 2, 1e-9);  // node 1: 200 ohm || -j200/Q ohm = 50 - j50 Q
  EXPECT_FALSE(r.lowOpen);
  EXPECT_FALSE(r.highOpen);
  EXPECT_LT(r.bandLowMhz, 100);
  EXPECT_GT(r.bandHighMhz, 100);
  EXPECT_NEAR(lMatchGamma(r.bandLowMhz, c, l, {200, 0}), 1.0 / 3, 1e-7);
  EXPECT_NEAR(lMatchGamma(r.bandHighMhz, c, l, {200, 0}), 1.0 / 3, 1e-7);
  ASSERT_TRUE(r.worstSwr);
  const double worst = std::max(lMatchGamma(90, c, l, {200, 0}), lMatchGamma(110, c, l, {200, 0}));
  EXPECT_NEAR(*r.worstSwr, (1 + worst) / (1 - worst), 1e-9);
}

// The quarter-wave section from 100 ohm to 50 ohm: its midpoint, an eighth
// wave of sqrt(5000) ohm from the load, is z = (r + j)/(1 + j r) with
// r = sqrt(2) there, of Q = (r^2 - 1)/(2 r), the largest along the section.
TEST(MatchingSynthesis, QuarterWaveQIsThatOfItsMidpoint) {
  const MatchProblem p = problem({100, 0});
  const auto sols = quarterWaveMatches(p);
  ASSERT_EQ(sols.size(), 1u);
  const ChainModel m = matchChainModel(p, MatchLoad{p.loadOhm}, sols[0].chain);
  const double r = std::sqrt(2.0);
  EXPECT_NEAR(sweepMatch(m, 100, std::nullopt).nodalQ, (r * r - 1) / (2 * r), 1e-9);
}

// The same low-pass section from 100 ohm tends to SWR 2 from below as f
// goes to 0 (the load itself): the band is open downwards.
TEST(MatchingSynthesis, SweepMarksABandThatStaysOpen) {
  const MatchProblem p = problem({100, 0});
  const LowPass lp(100);
  const double c = lp.c, l = lp.l;
  const MatchResponse r = sweepMatch(matchChainModel(p, MatchLoad{p.loadOhm}, lp.chain()), 100, std::nullopt);
  EXPECT_TRUE(r.lowOpen);
  EXPECT_DOUBLE_EQ(r.bandLowMhz, 10);
  EXPECT_FALSE(r.highOpen);
  EXPECT_NEAR(lMatchGamma(r.bandHighMhz, c, l), 1.0 / 3, 1e-7);
  EXPECT_FALSE(r.worstSwr);
}

TEST(MatchingSynthesis, ALoadTableFollowsTheFrequency) {
  LoadTable table{};
  table[1] = {90, 80, 10};
  table[2] = {100, 100, 0};
  table[3] = {110, 120, -10};
  const MatchLoad load{{}, &table, 3};
  const Complex at105 = matchLoadAt(load, 105);
  EXPECT_DOUBLE_EQ(at105.re, 110);
  EXPECT_DOUBLE_EQ(at105.im, -5);

  MatchProblem p = problem({0, 0});
  p.loadOhm = matchLoadAt(load, 100);
  const LowPass lp(100);
  const double c = lp.c, l = lp.l;
  ProgramState st;
  storeMatchDesign(st, p, load, lp.chain());
  EXPECT_EQ(st.zsMode, 6);
  EXPECT_LT(std::hypot(st.nodeGamma[2][0], st.nodeGamma[2][1]), 1e-9);
  // The sweep's evaluation at 105 MHz sees the load of 105 MHz, in the
  // model as in the state the net file is written from.
  const ChainModel m = matchChainModel(p, load, lp.chain());
  const Complex g = chainInputGamma(m, 105);
  const Complex fromState = chainInputGamma(chainModel(st), 105);
  EXPECT_EQ(g.re, fromState.re);
  EXPECT_EQ(g.im, fromState.im);
  EXPECT_NEAR(std::hypot(g.re, g.im), lMatchGamma(105, c, l, {110, -5}), 1e-12);
  const MatchResponse r = sweepMatch(m, 100, SweepBand{105, 105});
  EXPECT_NEAR(*r.worstSwr, swrOf(std::hypot(g.re, g.im)), 1e-12);
}

TEST(MatchingSynthesis, ESeriesRoundsOnlyInductorsAndCapacitors) {
  const std::vector<ElementValues> chain = {{kKindC, 15.9155, kConnParallel, 0, 0, 0},
                                            {kKindT, 0.123, '0', 50, 1, 0},
                                            {kKindL, 0.0795775, kConnSeries, 0, 0, 0}};
  const auto r = roundChainToESeries(chain, ESeries::E12);
  EXPECT_NEAR(r[0].value, 15, 1e-12);
  EXPECT_EQ(r[1].value, 0.123);
  EXPECT_NEAR(r[2].value, 0.082, 1e-15);
}

}  // namespace
}  // namespace vtr
