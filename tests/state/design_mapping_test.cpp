// The program record mapped onto the engine's design value and back.
#include "state/design_mapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "rf/element_kinds.h"

namespace vtr {
namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A load-table start that follows f0, three elements, a row above the count
// that still holds an element, an excluded element, and a stored node in a
// row whose kind no formula takes (its node is kept by an evaluation).
std::unique_ptr<ProgramState> tableDesign() {
  auto st = std::make_unique<ProgramState>();
  st->z0Ohm = 75;
  st->f0Mhz = 140;
  st->zsMode = 6;
  st->loadRows = 2;
  st->loadTable[1] = {100, 30, -20};
  st->loadTable[2] = {200, 60, 15};
  st->zsValue1 = 42;
  st->zsTableX = -3;
  st->gammaRe = 0.1;
  st->gammaIm = -0.2;
  st->elemData[1] = {kKindL, 0.05, kConnSeries, 0, 0, 0};
  st->elemData[2] = {kKindC, 12, kConnParallel, 0, 0, 0};
  st->elemData[3] = {kKindT, 0.3, 49, 0, 0, 0};  // an open stub in series
  st->elemAux[3] = {60, 0.66, 0.1};
  st->elemData[4] = {kKindL, 1, kConnSeries, 0, 0, 0};  // above the count
  st->elemCount = 3;
  st->elemData[2][2] = 1;  // a connection no formula takes: the node stays
  st->nodeGamma[2] = {0.3, 0.4, 1};
  st->outGamma = Complex{-0.5, 0.25};
  st->noAutoFlag[2] = 1;
  st->noAutoCount = 1;
  return st;
}

TEST(DesignMapping, TheDesignOfARecordEvaluatesAsTheRecordAndMapsBack) {
  const auto st = tableDesign();
  const Design d = designFromState(*st);
  EXPECT_EQ(d.start.mode, 6);
  EXPECT_EQ(d.table[2][1], 60);
  EXPECT_TRUE(d.excludedFromTuning[2]);
  EXPECT_FALSE(d.excludedFromTuning[1]);
  EXPECT_EQ(d.elements[4].kind, kKindL);

  // A fresh record given the design evaluates bit for bit as the first.
  auto back = std::make_unique<ProgramState>();
  applyDesign(d, *back);
  EXPECT_EQ(back->noAutoCount, 1);
  EXPECT_EQ(back->noAutoFlag[2], 1);
  for (const double points : {1.0, 7.0}) {
    const ChainModel fromState = chainModel(*st, points);
    const ChainModel fromDesign = chainModel(d, points);
    const ChainModel fromBack = chainModel(*back, points);
    for (const double f : {90.0, 140.0, 175.5, 260.0}) {
      const Complex a = chainInputGamma(fromState, f), b = chainInputGamma(fromDesign, f),
                    c = chainInputGamma(fromBack, f);
      EXPECT_TRUE(sameBits(a.re, b.re) && sameBits(a.im, b.im)) << f << " MHz, " << points << " points";
      EXPECT_TRUE(sameBits(a.re, c.re) && sameBits(a.im, c.im)) << f << " MHz, " << points << " points";
    }
  }
  // The row whose connection no formula takes keeps its stored node.
  ChainNodes nodes;
  evaluateChain(chainModel(d), 140, nodes);
  EXPECT_EQ(nodes.nodes[2].re, 0.3);
  EXPECT_EQ(nodes.nodes[2].im, 0.4);
}

}  // namespace
}  // namespace vtr
