// The element computations over a block of frequencies, fast: the kernels
// of chain_block_kernels.h with the vector sin and cos of glibc's libmvec
// (a few units in the last place, against the scalar functions' half) and
// with products and sums fused where the compiler finds them (this file is
// compiled with -ffp-contract=fast and reciprocal division, see
// cmake/network_optimisation.cmake). The results are not the scalar
// evaluation's bits; the tests hold them within 1e-12 of it.
#include <cmath>

#include "rf/chain_block.h"
#include "rf/chain_block_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__OPTIMIZE__)
#define VTR_BLOCK_WIDE 1
#include <immintrin.h>

// libmvec's variants (the x86-64 vector function ABI): b = SSE, 2 lanes;
// d = AVX2, 4 lanes; e = AVX-512, 8 lanes.
extern "C" {
__m128d _ZGVbN2v_cos(__m128d);
__m128d _ZGVbN2v_sin(__m128d);
[[gnu::target("avx2")]] __m256d _ZGVdN4v_cos(__m256d);
[[gnu::target("avx2")]] __m256d _ZGVdN4v_sin(__m256d);
[[gnu::target("avx512f")]] __m512d _ZGVeN8v_cos(__m512d);
[[gnu::target("avx512f")]] __m512d _ZGVeN8v_sin(__m512d);
}
#endif

namespace vtr {

namespace {

#ifdef VTR_BLOCK_WIDE
// Where D = cosh a + cos b loses more than three digits to cancellation (a
// lossless line near an odd number of quarter wavelengths), Tr and Ti grow
// as 1/D and the last bits of cos b decide Gamma: there the scalar
// functions, whose bits the exact evaluation has. Rare lanes.
inline void nearlyCancelling(const double* b, double coshA, double* cosB, double* sinB) {
  int any = 0;
  for (std::size_t j = 0; j < kChainBlock; ++j) any |= std::fabs(coshA + cosB[j]) < 1E-3 * coshA;
  if (any == 0) return;
  for (std::size_t j = 0; j < kChainBlock; ++j) {
    if (!(std::fabs(coshA + cosB[j]) < 1E-3 * coshA)) continue;
    cosB[j] = std::cos(b[j]);
    sinB[j] = std::sin(b[j]);
  }
}

struct TrigAvx512 {
  [[gnu::target("avx512f")]] static void cosSin(const double* b, double coshA, double* cosB, double* sinB) {
    for (std::size_t j = 0; j < kChainBlock; j += 8) {
      const __m512d x = _mm512_loadu_pd(b + j);
      _mm512_storeu_pd(cosB + j, _ZGVeN8v_cos(x));
      _mm512_storeu_pd(sinB + j, _ZGVeN8v_sin(x));
    }
    nearlyCancelling(b, coshA, cosB, sinB);
  }
};
struct TrigAvx2 {
  [[gnu::target("avx2")]] static void cosSin(const double* b, double coshA, double* cosB, double* sinB) {
    for (std::size_t j = 0; j < kChainBlock; j += 4) {
      const __m256d x = _mm256_loadu_pd(b + j);
      _mm256_storeu_pd(cosB + j, _ZGVdN4v_cos(x));
      _mm256_storeu_pd(sinB + j, _ZGVdN4v_sin(x));
    }
    nearlyCancelling(b, coshA, cosB, sinB);
  }
};
struct TrigSse {
  static void cosSin(const double* b, double coshA, double* cosB, double* sinB) {
    for (std::size_t j = 0; j < kChainBlock; j += 2) {
      const __m128d x = _mm_loadu_pd(b + j);
      _mm_storeu_pd(cosB + j, _ZGVbN2v_cos(x));
      _mm_storeu_pd(sinB + j, _ZGVbN2v_sin(x));
    }
    nearlyCancelling(b, coshA, cosB, sinB);
  }
};

[[gnu::target("avx512f,fma"), gnu::flatten]] void fastAvx512(const ElementValues* e, const Complex* stored,
                                                             std::size_t n, const BlockConditions& c,
                                                             GammaBlock& g) {
  chainBody<TrigAvx512>(e, stored, n, c, g);
}
[[gnu::target("avx2,fma"), gnu::flatten]] void fastAvx2(const ElementValues* e, const Complex* stored,
                                                        std::size_t n, const BlockConditions& c,
                                                        GammaBlock& g) {
  chainBody<TrigAvx2>(e, stored, n, c, g);
}
[[gnu::flatten]] void fastBaseline(const ElementValues* e, const Complex* stored, std::size_t n,
                                   const BlockConditions& c, GammaBlock& g) {
  chainBody<TrigSse>(e, stored, n, c, g);
}
#else
// Elsewhere the C library's scalar functions, still without the exact
// path's constraints on contraction.
struct TrigScalar {
  static void cosSin(const double* b, double, double* cosB, double* sinB) {
    for (std::size_t j = 0; j < kChainBlock; ++j) {
      cosB[j] = std::cos(b[j]);
      sinB[j] = std::sin(b[j]);
    }
  }
};
void fastBaseline(const ElementValues* e, const Complex* stored, std::size_t n, const BlockConditions& c,
                  GammaBlock& g) {
  chainBody<TrigScalar>(e, stored, n, c, g);
}
#endif

}  // namespace

bool fastBlockUsesVectorMath() {
#ifdef VTR_BLOCK_WIDE
  return true;
#else
  return false;
#endif
}

void applyChainBlockFast(BlockIsa isa, const ElementValues* e, const Complex* stored, std::size_t n,
                         const BlockConditions& c, GammaBlock& g) {
#ifdef VTR_BLOCK_WIDE
  static const bool fma = __builtin_cpu_supports("fma");
  if (isa == BlockIsa::Avx512) return fastAvx512(e, stored, n, c, g);
  if (isa == BlockIsa::Avx2 && fma) return fastAvx2(e, stored, n, c, g);
#else
  (void)isa;
#endif
  fastBaseline(e, stored, n, c, g);
}

}  // namespace vtr
