// The chain evaluated over a block of frequencies at once, one point per
// arc, in structure-of-arrays form: the real and the imaginary parts of the
// node of every frequency in arrays of their own, each element's formula a
// loop over the block with no branch inside (a failing step keeps its old
// value by a select, not by a jump), which the compiler turns into vector
// instructions. Every operation is the one the element computations of
// element_samples.h perform, in their order, so each frequency's result is
// bit for bit theirs; only sin, cos and exp remain calls per frequency.
#pragma once

#include <cstddef>
#include <vector>

#include "core/state_types.h"
#include "rf/element_formulas.h"
#include "rf/start_point.h"

namespace vtr {

// Frequencies of one block.
inline constexpr std::size_t kChainBlock = 64;

// The nodes of one block: lane j is the frequency fMhz[j].
struct GammaBlock {
  alignas(64) double re[kChainBlock] = {};
  alignas(64) double im[kChainBlock] = {};
};

// What the element computations read besides the element and the node.
struct BlockConditions {
  const double* fMhz = nullptr;  // kChainBlock frequencies (unused lanes any usable value)
  double z0Ohm = 50;
  double lightSpeed = 299.792;
};

// Which evaluation a caller asks for: the exact one, the scalar
// evaluation's bits; or the fast one, with vector sin and cos (glibc's
// libmvec) and fused multiply-add, within 1e-12 of it on the test designs,
// for a search that only compares designs, or a plot.
enum class BlockMath { Exact, Fast };

// The instruction sets the block arithmetic is compiled for (on x86-64 with
// GCC; elsewhere the baseline alone). Each gives the same bits.
enum class BlockIsa { Baseline, Avx2, Avx512 };
// Those this processor runs, the baseline first and the widest last.
std::vector<BlockIsa> supportedBlockIsas();

// Replaces every lane's node by the node the elements e[0..n) leave in turn
// when each is evaluated with one point per arc (elementSamples with points
// 1). `stored[k]` is the node element k leaves where none of its tests
// matches (the model's own row). Runs the widest of the instruction sets
// that the processor has.
void applyChainBlock(const ElementValues* e, const Complex* stored, std::size_t n, const BlockConditions& c,
                     GammaBlock& g, BlockMath math = BlockMath::Exact);
// The same in the given instruction set (one of supportedBlockIsas()).
void applyChainBlockWith(BlockIsa isa, BlockMath math, const ElementValues* e, const Complex* stored,
                         std::size_t n, const BlockConditions& c, GammaBlock& g);
// The fast evaluation's half of it (chain_block_fast.cpp).
void applyChainBlockFast(BlockIsa isa, const ElementValues* e, const Complex* stored, std::size_t n,
                         const BlockConditions& c, GammaBlock& g);
// Whether the fast evaluation has the vector sin and cos (an optimised x86-64
// build); elsewhere it takes the scalar functions and gives the exact bits.
bool fastBlockUsesVectorMath();

// One element.
void applyElementBlock(const ElementValues& e, Complex stored, const BlockConditions& c, GammaBlock& g,
                       BlockMath math = BlockMath::Exact);
void applyElementBlockWith(BlockIsa isa, const ElementValues& e, Complex stored, const BlockConditions& c,
                           GammaBlock& g);

// The start point at each lane's frequency, bit for bit startPointAtF0 on
// a copy of `s` (`fixed` where it does not follow f0).
void startPointBlock(const StartPoint& s, Complex fixed, double z0Ohm, const double* fMhz, GammaBlock& g);
void startPointBlockWith(BlockIsa isa, const StartPoint& s, Complex fixed, double z0Ohm, const double* fMhz,
                         GammaBlock& g);

}  // namespace vtr
