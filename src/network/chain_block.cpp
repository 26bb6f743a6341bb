// The element computations over a block of frequencies. Each kernel below
// is the scalar computation of element_samples.h with one point per arc
// (t = i/N = 1), written out lane by lane: the same operations in the same
// order, with usableOr(v, old) where the scalar code has
// assignIfFinite(old, v). The comments name the scalar step each part is.
#include "network/chain_block.h"

#include <cmath>
#include <limits>

#include "core/error_policy.h"
#include "network/element_samples.h"
#include "network/network_evaluation.h"
#include "network/transmission_line.h"

namespace vtr {

namespace {

constexpr std::size_t kN = kChainBlock;

// v where it is a usable number (finite), otherwise old: assignIfFinite as a
// select. |NaN| <= max is false, as is |inf| <= max.
inline double usableOr(double v, double old) {
  return std::fabs(v) <= std::numeric_limits<double>::max() ? v : old;
}

// The sample fraction of one point per arc: t = i/N with i = N = 1.
constexpr double kI = 1, kPoints = 1;
constexpr double kT = kI / kPoints;

// nudgedInputGamma: a real part of exactly +1 or -1 moved 1E-12 inwards.
inline double nudged(double re) {
  re = re == 1 ? 1 - 1E-12 : re;
  return re == -1 ? -1 + 1E-12 : re;
}

// gammaToZ(gamma) from a previous value of 0.
inline void gammaToZLane(double gr, double gi, double& r, double& x) {
  const double d = usableOr(gi * gi + (1 - gr) * (1 - gr), 0);
  r = usableOr(((1 - gr * gr) - gi * gi) / d, 0);
  x = usableOr(2 * gi / d, 0);
}

// zToY(z, previous) (also y to z).
inline void zToYLane(double r, double x, double prevRe, double prevIm, double& g, double& b) {
  const double m = usableOr(r * r + x * x, 0);
  g = usableOr(r / m, prevRe);
  b = usableOr(-x / m, prevIm);
}

// zToGamma(z, previous): the previous Gamma is the element's input.
inline void zToGammaLane(double r, double x, double& gr, double& gi) {
  const double e = usableOr((1 + r) * (1 + r) + x * x, 0);
  gr = usableOr(((x * x + r * r) - 1) / e, gr);
  gi = usableOr(2 * x / e, gi);
}

// yToGamma(y, previous).
inline void yToGammaLane(double g, double b, double& gr, double& gi) {
  const double e = usableOr((1 + g) * (1 + g) + b * b, 0);
  gr = usableOr(-((b * b + g * g) - 1) / e, gr);
  gi = usableOr(-2 * b / e, gi);
}

// Runs step(j, z, gamma) for every lane j: z the lane's input as a
// normalised impedance, gamma its nudged input, which the step replaces by
// the element's output.
template <class Step>
inline void eachLane(GammaBlock& g, Step&& step) {
  double* __restrict re = g.re;
  double* __restrict im = g.im;
  for (std::size_t j = 0; j < kN; ++j) {
    double gr = nudged(re[j]), gi = im[j];
    double zr, zi;
    gammaToZLane(gr, gi, zr, zi);
    step(j, zr, zi, gr, gi);
    re[j] = gr;
    im[j] = gi;
  }
}

enum class Lumped { Fixed, C, L };

// seriesSamples: z' = z + dz, kept part by part where usable, then Gamma.
template <Lumped K>
void seriesBlock(const ElementValues& e, const BlockConditions& c, GammaBlock& g) {
  const double z0 = c.z0Ohm, value = e.value, t = kT;
  double dr = 0, dxFixed = 0;
  if (e.kind == kKindZ) {
    assignIfFinite(dr, e.value * t / z0);
    assignIfFinite(dxFixed, e.aux0 * t / z0);
  }
  const double* __restrict f = c.fMhz;
  eachLane(g, [&](std::size_t j, double zr, double zi, double& gr, double& gi) {
    double dx = dxFixed;
    if constexpr (K == Lumped::C) dx = usableOr(-t / (2 * piConst * f[j] * value * 1E-6 * z0), 0);
    if constexpr (K == Lumped::L) dx = usableOr(2 * piConst * f[j] * t * value / z0, 0);
    const double nr = usableOr(zr + dr, zr), ni = usableOr(zi + dx, zi);  // keepUsable
    zToGammaLane(nr, ni, gr, gi);
  });
}

// parallelSamples: y' = y + dy, kept part by part where usable, then Gamma.
template <Lumped K>
void parallelBlock(const ElementValues& e, const BlockConditions& c, GammaBlock& g) {
  const double z0 = c.z0Ohm, value = e.value, t = kT;
  double dg = 0, dbFixed = 0;
  if (e.kind == kKindZ) parallelImpedanceAdmittance(e, t, z0, dg, dbFixed);
  const double* __restrict f = c.fMhz;
  eachLane(g, [&](std::size_t j, double zr, double zi, double& gr, double& gi) {
    double yr, yi;
    zToYLane(zr, zi, 0, 0, yr, yi);
    double db = dbFixed;
    if constexpr (K == Lumped::C) db = usableOr(2 * t * piConst * f[j] * value * 1E-6 * z0, 0);
    if constexpr (K == Lumped::L) db = usableOr(-t * z0 / (2 * piConst * f[j] * value), 0);
    const double nr = usableOr(yr + dg, yr), ni = usableOr(yi + db, yi);  // keepUsable
    yToGammaLane(nr, ni, gr, gi);
  });
}

// transformerSamples: z' = s z with s = (N^2 - 1) t + 1.
void transformerBlock(const ElementValues& e, GammaBlock& g) {
  const double n = e.value, t = kT;
  const double s = (n * n - 1) * t + 1;
  eachLane(g, [&](std::size_t, double zr, double zi, double& gr, double& gi) {
    const double nr = usableOr(s * zr, zr), ni = usableOr(s * zi, zi);  // keepUsable
    zToGammaLane(nr, ni, gr, gi);
  });
}

// lineSamples with one sample: le = (length*i)/(N*v), then lineSample.
template <int Conn>
void lineBlock(const ElementValues& e, const BlockConditions& c, GammaBlock& g) {
  // lineConstants: alpha and zl are the element's, lambda and beta the lane's.
  double alpha = 0, zl = 0;
  assignIfFinite(alpha, e.aux2 / 8.68589);
  assignIfFinite(zl, e.aux0 / c.z0Ohm);
  double le = 0;
  assignIfFinite(le, e.value * kI / (kPoints * e.aux1));
  // lineTanh's frequency-free half: a = 2 alpha le, e^a and e^-a.
  const double a = 2 * alpha * le;
  const double ePlus = std::exp(a), eMinus = std::exp(-a);
  const double coshA = (eMinus + ePlus) / 2, sinhA2 = ePlus - eMinus;
  // The stub's end (lineStartWork, lineSample): gammaToZ of a point just
  // inside Gamma = 1 (open) or -1 (short).
  constexpr bool kOpen = Conn == 1 || Conn == 3;
  const Complex end = gammaToZ(Complex{kOpen ? 1 - 1E-12 : -1 + 1E-12, 0});

  // The calls first: cos and sin of b = 2 beta le per lane.
  alignas(64) double cosB[kN], sinB[kN];
  const double* __restrict f = c.fMhz;
  for (std::size_t j = 0; j < kN; ++j) {
    double wavelength = 0, beta = 0;
    assignIfFinite(wavelength, c.lightSpeed / f[j]);
    assignIfFinite(beta, piConst * 2 / wavelength);
    const double b = 2 * beta * le;
    cosB[j] = std::cos(b);
    sinB[j] = std::sin(b);
  }
  eachLane(g, [&](std::size_t j, double zr, double zi, double& gr, double& gi) {
    // lineTanh: D, Tr, Ti from their start values 2, 0, 0.
    const double d = usableOr(coshA + cosB[j], 2);
    const double tr = usableOr(sinhA2 / (2 * d), 0);
    const double ti = usableOr(sinB[j] / d, 0);
    // lineInput of the termination: the network (in line) or the stub's end.
    const double tRe = Conn == 0 ? zr : end.re, tIm = Conn == 0 ? zi : end.im;
    const double ur = usableOr(tRe / zl, 0), ui = usableOr(tIm / zl, 0);
    const double nr = usableOr(tr + ur, 0), ni = usableOr(ti + ui, 0);
    const double dr = usableOr(1 + tr * ur - ti * ui, 0), di = usableOr(tr * ui + ti * ur, 0);
    const double qr = usableOr((dr * nr + di * ni) / (dr * dr + di * di), 0);
    const double qi = usableOr((dr * ni - nr * di) / (dr * dr + di * di), 0);
    const double inRe = usableOr(zl * qr, tRe), inIm = usableOr(zl * qi, tIm);
    double outRe, outIm;
    if constexpr (Conn == 0) {
      outRe = usableOr(inRe, zr);
      outIm = usableOr(inIm, zi);
    } else if constexpr (Conn == 1 || Conn == 2) {
      outRe = usableOr(zr + inRe, zr);  // stub in series: z' = z + zs
      outIm = usableOr(zi + inIm, zi);
    } else {
      // stub in parallel: y' = 1/z + 1/zs, z' = 1/y'
      double yr, yi, sr, si;
      zToYLane(zr, zi, 0, 0, yr, yi);
      zToYLane(inRe, inIm, 0, 0, sr, si);
      const double wr = usableOr(yr + sr, 0), wi = usableOr(yi + si, 0);
      zToYLane(wr, wi, zr, zi, outRe, outIm);
    }
    zToGammaLane(outRe, outIm, gr, gi);
  });
}

// An element whose tests match more than once (or a case not written out
// above): each lane through the scalar computation.
void scalarBlock(const ElementValues& e, Complex stored, const BlockConditions& c, GammaBlock& g) {
  for (std::size_t j = 0; j < kN; ++j) {
    Complex node = stored;
    elementSamples(e, nudgedInputGamma(Complex{g.re[j], g.im[j]}),
                   EvalConditions{c.fMhz[j], c.z0Ohm, c.lightSpeed}, kPoints,
                   [&](int, Complex gamma) { node = gamma; });
    g.re[j] = node.re;
    g.im[j] = node.im;
  }
}

// The dispatch of one element, as elementSamples makes it.
inline void applyElementBody(const ElementValues& e, Complex stored, const BlockConditions& c,
                             GammaBlock& g) {
  const bool series = e.connection == kConnSeries, parallel = e.connection == kConnParallel;
  const bool line = e.kind == kKindT, transformer = e.kind == kKindM;
  const int tests = int{series} + int{parallel} + int{line} + int{transformer};
  if (tests == 0) {
    // No computation runs: the node keeps what the model's row holds.
    for (std::size_t j = 0; j < kN; ++j) {
      g.re[j] = stored.re;
      g.im[j] = stored.im;
    }
    return;
  }
  if (tests > 1) return scalarBlock(e, stored, c, g);
  if (series) {
    if (e.kind == kKindC) return seriesBlock<Lumped::C>(e, c, g);
    if (e.kind == kKindL) return seriesBlock<Lumped::L>(e, c, g);
    return seriesBlock<Lumped::Fixed>(e, c, g);
  }
  if (parallel) {
    if (e.kind == kKindC) return parallelBlock<Lumped::C>(e, c, g);
    if (e.kind == kKindL) return parallelBlock<Lumped::L>(e, c, g);
    return parallelBlock<Lumped::Fixed>(e, c, g);
  }
  if (transformer) return transformerBlock(e, g);
  switch (lineConnection(e.connection)) {
    case 1: return lineBlock<1>(e, c, g);
    case 2: return lineBlock<2>(e, c, g);
    case 3: return lineBlock<3>(e, c, g);
    case 4: return lineBlock<4>(e, c, g);
    default: return lineBlock<0>(e, c, g);
  }
}

// On x86-64 the body is compiled three times, for AVX-512, AVX2 and the
// baseline: 8, 4 or 2 lanes per instruction. None of them contracts a
// product and a sum into one rounding (the file is compiled with
// -ffp-contract=off), so every one gives the scalar evaluation's bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__OPTIMIZE__)
#define VTR_BLOCK_WIDE 1
[[gnu::target("avx512f"), gnu::flatten]] void applyAvx512(const ElementValues& e, Complex stored,
                                                        const BlockConditions& c, GammaBlock& g) {
  applyElementBody(e, stored, c, g);
}
[[gnu::target("avx2"), gnu::flatten]] void applyAvx2(const ElementValues& e, Complex stored,
                                                   const BlockConditions& c, GammaBlock& g) {
  applyElementBody(e, stored, c, g);
}
#endif
[[gnu::flatten]] void applyBaseline(const ElementValues& e, Complex stored, const BlockConditions& c,
                                    GammaBlock& g) {
  applyElementBody(e, stored, c, g);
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

void applyElementBlockWith(BlockIsa isa, const ElementValues& e, Complex stored, const BlockConditions& c,
                           GammaBlock& g) {
  switch (isa) {
#ifdef VTR_BLOCK_WIDE
    case BlockIsa::Avx512: return applyAvx512(e, stored, c, g);
    case BlockIsa::Avx2: return applyAvx2(e, stored, c, g);
#endif
    default: return applyBaseline(e, stored, c, g);
  }
}

void applyElementBlock(const ElementValues& e, Complex stored, const BlockConditions& c, GammaBlock& g) {
  static const BlockIsa widest = supportedBlockIsas().back();
  applyElementBlockWith(widest, e, stored, c, g);
}

}  // namespace vtr
