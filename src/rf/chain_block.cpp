// The element computations over a block of frequencies, exact: the kernels
// of chain_block_kernels.h with the C library's scalar sin and cos, whose
// bits the scalar evaluation has.
#include "rf/chain_block.h"

#include <cmath>

#include "rf/chain_block_kernels.h"

namespace vtr {

namespace {

// cos and sin of each lane's argument by the C library, one call each.
struct ScalarTrig {
  static void cosSin(const double* b, double, double* cosB, double* sinB) {
    for (std::size_t j = 0; j < kChainBlock; ++j) {
      cosB[j] = std::cos(b[j]);
      sinB[j] = std::sin(b[j]);
    }
  }
};

// On x86-64 the body is compiled three times, for AVX-512, AVX2 and the
// baseline: 8, 4 or 2 lanes per instruction. None of them contracts a
// product and a sum into one rounding (the file is compiled with
// -ffp-contract=off), so every one gives the scalar evaluation's bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__OPTIMIZE__)
#define VTR_BLOCK_WIDE 1
[[gnu::target("avx512f"), gnu::flatten]] void applyAvx512(const ElementValues* e, const Complex* stored,
                                                          std::size_t n, const BlockConditions& c,
                                                          GammaBlock& g) {
  chainBody<ScalarTrig>(e, stored, n, c, g);
}
[[gnu::target("avx512f"), gnu::flatten]] void startAvx512(const StartPoint& s, Complex fixed, double z0,
                                                          const double* f, GammaBlock& g) {
  startBody(s, fixed, z0, f, g);
}
[[gnu::target("avx2"), gnu::flatten]] void startAvx2(const StartPoint& s, Complex fixed, double z0,
                                                     const double* f, GammaBlock& g) {
  startBody(s, fixed, z0, f, g);
}
[[gnu::target("avx2"), gnu::flatten]] void applyAvx2(const ElementValues* e, const Complex* stored,
                                                     std::size_t n, const BlockConditions& c, GammaBlock& g) {
  chainBody<ScalarTrig>(e, stored, n, c, g);
}
#endif
[[gnu::flatten]] void applyBaseline(const ElementValues* e, const Complex* stored, std::size_t n,
                                    const BlockConditions& c, GammaBlock& g) {
  chainBody<ScalarTrig>(e, stored, n, c, g);
}

[[gnu::flatten]] void startBaseline(const StartPoint& s, Complex fixed, double z0, const double* f,
                                    GammaBlock& g) {
  startBody(s, fixed, z0, f, g);
}

}  // namespace

std::vector<BlockIsa> supportedBlockIsas() {
  std::vector<BlockIsa> isas{BlockIsa::Baseline};
#ifdef VTR_BLOCK_WIDE
  if (__builtin_cpu_supports("avx2")) isas.push_back(BlockIsa::Avx2);
  if (__builtin_cpu_supports("avx512f")) isas.push_back(BlockIsa::Avx512);
#endif
  return isas;
}

void applyChainBlockWith(BlockIsa isa, BlockMath math, const ElementValues* e, const Complex* stored,
                         std::size_t n, const BlockConditions& c, GammaBlock& g) {
  if (math == BlockMath::Fast) return applyChainBlockFast(isa, e, stored, n, c, g);
  switch (isa) {
#ifdef VTR_BLOCK_WIDE
    case BlockIsa::Avx512:
      return applyAvx512(e, stored, n, c, g);
    case BlockIsa::Avx2:
      return applyAvx2(e, stored, n, c, g);
#endif
    default:
      return applyBaseline(e, stored, n, c, g);
  }
}

void applyChainBlock(const ElementValues* e, const Complex* stored, std::size_t n, const BlockConditions& c,
                     GammaBlock& g, BlockMath math) {
  static const BlockIsa widest = supportedBlockIsas().back();
  applyChainBlockWith(widest, math, e, stored, n, c, g);
}

void applyElementBlockWith(BlockIsa isa, const ElementValues& e, Complex stored, const BlockConditions& c,
                           GammaBlock& g) {
  applyChainBlockWith(isa, BlockMath::Exact, &e, &stored, 1, c, g);
}

void startPointBlockWith(BlockIsa isa, const StartPoint& s, Complex fixed, double z0Ohm, const double* fMhz,
                         GammaBlock& g) {
  switch (isa) {
#ifdef VTR_BLOCK_WIDE
    case BlockIsa::Avx512:
      return startAvx512(s, fixed, z0Ohm, fMhz, g);
    case BlockIsa::Avx2:
      return startAvx2(s, fixed, z0Ohm, fMhz, g);
#endif
    default:
      return startBaseline(s, fixed, z0Ohm, fMhz, g);
  }
}

void startPointBlock(const StartPoint& s, Complex fixed, double z0Ohm, const double* fMhz, GammaBlock& g) {
  static const BlockIsa widest = supportedBlockIsas().back();
  startPointBlockWith(widest, s, fixed, z0Ohm, fMhz, g);
}

void applyElementBlock(const ElementValues& e, Complex stored, const BlockConditions& c, GammaBlock& g,
                       BlockMath math) {
  applyChainBlock(&e, &stored, 1, c, g, math);
}

}  // namespace vtr
