// The response of the chain at any frequency without a screen: the start
// point at that frequency and the element computations, run through the same
// sample loops as the interactive evaluation, keeping only the nodes. At a
// frequency f the nodes are bit for bit those that evaluateNetwork leaves in
// nodeGamma after f0 is set to f (the start point recomputed first where it
// follows f0), because both run the same code.
#pragma once

#include <array>
#include <cstddef>

#include "rf/chain_block.h"
#include "rf/element_formulas.h"
#include "rf/start_point.h"

namespace vtr {

// Node rows of the chain: 0 (the start point) .. 10.
inline constexpr int kChainRows = 11;

// A copy of everything the evaluation of a design reads.
struct ChainModel {
  double evalTo = 0;                                 // the last element row (elemCount)
  std::array<ElementValues, kChainRows> elements{};  // row 0 unused
  std::array<Complex, kChainRows> nodes{};           // nodeGamma(k) before the evaluation
  Complex outGamma{};
  double z0Ohm = 50;
  double lightSpeed = 299.792;
  double points = 1;  // points per arc
  StartPoint start;   // for a start point that follows f0
};

// The nodes after one evaluation at f0Mhz.
struct ChainNodes {
  std::array<Complex, kChainRows> nodes{};
  Complex outGamma{};
  int last = 0;  // the last row evaluated (0: no element)
};

// Evaluates the whole chain (evalFrom = 1) at f0Mhz from the model's own
// start point, recomputed at f0Mhz where it follows f0.
void evaluateChain(const ChainModel& m, double f0Mhz, ChainNodes& out);

// The input reflection coefficient at f0Mhz: the node of the last element
// (the start point when the chain is empty).
Complex chainInputGamma(const ChainModel& m, double f0Mhz);

// The input reflection coefficient at each of n frequencies, bit for bit
// chainInputGamma at each: the same element computations with the same
// inputs, taken element by element across a block of frequencies at a
// time (with one point per arc as vector arithmetic, chain_block.h).
// BlockMath::Fast (one point per arc only; more points are always exact)
// gives the fast evaluation's values instead, within 1e-12.
void chainInputGammas(const ChainModel& m, const double* fMhz, Complex* gamma, std::size_t n,
                      BlockMath math = BlockMath::Exact);

// One block of kChainBlock frequencies, one point per arc: the start point
// at each (chainBlockStart), then the elements 1..evalTo
// (chainBlockElements). Callers with start points of their own (a load
// the start point cannot hold) fill the block themselves and run only the
// elements.
void chainBlockStart(const ChainModel& m, const double* fMhz, GammaBlock& g);
void chainBlockElements(const ChainModel& m, const double* fMhz, GammaBlock& g,
                        BlockMath math = BlockMath::Exact);

}  // namespace vtr
