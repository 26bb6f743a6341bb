// The element computations over a block of frequencies, fast: the kernels
// of chain_block_kernels.h with the vector sin and cos of glibc's libmvec
// (a few units in the last place, against the scalar functions' half) and
// with products and sums fused where the compiler finds them (this file is
// compiled with -ffp-contract=fast and reciprocal division, see
// cmake/engine_optimisation.cmake). The results are not the scalar
// evaluation's bits; the tests hold them within 1e-12 of it.
#include <cmath>
#include <limits>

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

// [SECTION] The impedance chain
//
// The exact evaluation goes from Gamma to z and back at every element (two
// divisions each, the bits it must keep). The fast one carries each lane's
// node as a normalised impedance from the start point to the input and
// forms Gamma once, at the end: the kinds' impedance forms, on the kinds'
// own steps. It leaves out the elements' input nudge (Re Gamma = +-1
// exactly, a point a finite z reaches only beyond about 2E16 or below
// 6E-17) and the careful guard; a chain with an element that is not one
// computation of a kind with an impedance form, and a block where a lane
// stops being finite or comes near the rim (|z| beyond 1E15 or below
// 1E-15), goes through the kernels above instead.

// The fast file's kernel for the impedance forms (rf/elements/lumped.h).
template <class Trig>
struct ImpedanceKernel {
  using Once = BlockLane<true>;
  static constexpr double kI = kOnePoint, kPoints = kOnePoint;
  static constexpr double kT = kI / kPoints;
  template <class Step>
  static void eachLane(double* check, Step&& step) {
    for (std::size_t j = 0; j < kN; ++j) {
      ReciprocalLane<ThisFile> l;
      step(l, j);
      check[j] += l.denominators;
    }
  }
  static void cosSin(const double* b, double coshA, double* cosB, double* sinB) {
    Trig::cosSin(b, coshA, cosB, sinB);
  }
};

// Whether every element is one computation that has an impedance form.
inline bool impedanceChainCovers(const ElementValues* e, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (elementTests(e[k]).matching() != 1) return false;
  }
  return true;
}

template <class Trig>
inline bool impedanceChain(const ElementValues* e, std::size_t n, const BlockConditions& c, GammaBlock& g) {
  using K = ImpedanceKernel<Trig>;
  alignas(64) double zr[kN], zi[kN], check[kN] = {}, largest[kN], smallest[kN];
  for (std::size_t j = 0; j < kN; ++j) {
    ReciprocalLane<ThisFile> l;
    gammaToZLane(l, nudged(g.re[j]), g.im[j], zr[j], zi[j]);
    check[j] = l.denominators;
    largest[j] = smallest[j] = 1;
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) {
      for (std::size_t j = 0; j < kN; ++j) {
        const double m = zr[j] * zr[j] + zi[j] * zi[j];
        largest[j] = m > largest[j] ? m : largest[j];
        smallest[j] = m < smallest[j] ? m : smallest[j];
      }
    }
    const ElementTests tests = elementTests(e[k]);
    if (tests.series) {
      visitLumpedKind(e[k].kind,
                      [&](auto kind) { seriesImpedanceBlock<decltype(kind), K>(e[k], c, zr, zi, check); });
    } else if (tests.parallel) {
      visitLumpedKind(e[k].kind,
                      [&](auto kind) { parallelImpedanceBlock<decltype(kind), K>(e[k], c, zr, zi, check); });
    } else {
      visitElementKind(e[k].kind, [&](auto kind) {
        if constexpr (decltype(kind)::kOwnPath)
          decltype(kind)::template impedanceBlock<K>(e[k], c, zr, zi, check);
      });
    }
  }
  // Gamma = (z - 1)/(z + 1), and whether every lane stayed finite and off
  // the rim (a lane that came near it gets a check of NaN: no reduction in
  // the loop, which keeps it vectorised).
  constexpr double kOffChart = std::numeric_limits<double>::quiet_NaN();
  alignas(64) double gr[kN], gi[kN];
  for (std::size_t j = 0; j < kN; ++j) {
    ReciprocalLane<ThisFile> l;
    gr[j] = 0;
    gi[j] = 0;
    zToGammaLane(l, zr[j], zi[j], gr[j], gi[j]);
    const bool offRim = largest[j] <= 1E30 && smallest[j] >= 1E-30;
    check[j] += l.denominators + zr[j] + zi[j] + gr[j] + gi[j] + (offRim ? 0.0 : kOffChart);
  }
  if (!allUsable(check)) return false;
  for (std::size_t j = 0; j < kN; ++j) {
    g.re[j] = gr[j];
    g.im[j] = gi[j];
  }
  return true;
}

// The impedance chain where it applies, else the kernels.
template <class Trig>
inline void fastBody(const ElementValues* e, const Complex* stored, std::size_t n, const BlockConditions& c,
                     GammaBlock& g) {
  if (n > 0 && impedanceChainCovers(e, n) && impedanceChain<Trig>(e, n, c, g)) return;
  chainBody<Trig>(e, stored, n, c, g);
}

[[gnu::target("avx512f,fma"), gnu::flatten]] void fastAvx512(const ElementValues* e, const Complex* stored,
                                                             std::size_t n, const BlockConditions& c,
                                                             GammaBlock& g) {
  fastBody<TrigAvx512>(e, stored, n, c, g);
}
[[gnu::target("avx2,fma"), gnu::flatten]] void fastAvx2(const ElementValues* e, const Complex* stored,
                                                        std::size_t n, const BlockConditions& c,
                                                        GammaBlock& g) {
  fastBody<TrigAvx2>(e, stored, n, c, g);
}
[[gnu::flatten]] void fastBaseline(const ElementValues* e, const Complex* stored, std::size_t n,
                                   const BlockConditions& c, GammaBlock& g) {
  fastBody<TrigSse>(e, stored, n, c, g);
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
