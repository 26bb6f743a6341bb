// What the lumped kinds (impedance, inductor, capacitor) share: the series
// and the parallel form, each a sample loop (the path) and a block form
// (one point per arc over a block of frequencies), both around the kind's
// step (its dz in series, its dy in parallel). The kind's file writes the
// step once, on a guard; these forms add it to the network's z or y and
// keep each part where it is usable.
#pragma once

#include <string>
#include <string_view>

#include "rf/chain_block.h"
#include "rf/element_formulas.h"
#include "rf/elements/element_kind.h"
#include "rf/elements/guarded_steps.h"
#include "rf/sample_loop.h"

namespace vtr {

// The form of a lumped kind; a kind sets kFrequencyFree when its step does
// not depend on the frequency (the block forms it once per element).
struct LumpedKind {
  static constexpr bool kLumped = true;
  static constexpr bool kOwnPath = false;
  static constexpr bool kFrequencyFree = false;
};

// A code of no kind (in series or in parallel: a step of 0).
struct NoKind : LumpedKind {
  static constexpr bool kFrequencyFree = true;
  template <class G>
  static Complex seriesStep(G&, const ElementValues&, double, double, double) {
    return Complex{0, 0};
  }
  template <class G>
  static Complex parallelStep(G&, const ElementValues&, double, double, double) {
    return Complex{0, 0};
  }
  static Complex parallelOnce(const ElementValues&, double, double) { return Complex{0, 0}; }
};

// The listing texts most kinds share: the row's series or shunt role, a
// shunt when connected in parallel, no connection text besides S and P,
// and "letter value unit".
std::string_view lumpedRole(const ElementKind& kind, double connection);
bool lumpedIsShunt(double connection);
std::string noConnectionText(double connection);
std::string lumpedShortText(const ElementKind& kind, const ElementValues& e);

// Series: z' = z + dz(t), Gamma from z'.
template <class StoreFn>
void seriesSamples(const ElementValues& e, Complex inGamma, const EvalConditions& c, double points,
                   StoreFn&& store) {
  const Complex z = gammaToZ(inGamma);
  Complex zNew = z;
  sampleLoop(
      points, inGamma,
      [&](double t, double, double, Complex gamma) {
        zNew = keepUsable(seriesSample(e, z, t, c.f0Mhz, c.z0Ohm), zNew);
        return zToGamma(zNew, gamma);
      },
      store);
}

// Parallel: y' = y + dy(t), Gamma from y'.
template <class StoreFn>
void parallelSamples(const ElementValues& e, Complex inGamma, const EvalConditions& c, double points,
                     StoreFn&& store) {
  const Complex y = zToY(gammaToZ(inGamma));
  Complex yNew = y;
  sampleLoop(
      points, inGamma,
      [&](double t, double, double, Complex gamma) {
        yNew = keepUsable(parallelSample(e, y, t, c.f0Mhz, c.z0Ohm), yNew);
        return yToGamma(yNew, gamma);
      },
      store);
}

// The block forms. `Kernel` is the block kernels' own type (chain_block_kernels.h):
// its Once guard (careful, for what is formed once per element), its
// eachLane loop and the sample fraction kT of one point per arc.

// seriesSamples with one point: z' = z + dz, kept part by part, then Gamma.
template <class Kind, class Kernel>
void seriesBlock(const ElementValues& element, const BlockConditions& c, GammaBlock& g, double* check) {
  const ElementValues e = element;  // a local copy: no store to g can change it
  const double z0 = c.z0Ohm, t = Kernel::kT;
  Complex fixed{0, 0};
  if constexpr (Kind::kFrequencyFree) {
    typename Kernel::Once once;
    fixed = Kind::seriesStep(once, e, t, 0, z0);
  }
  const double* __restrict f = c.fMhz;
  Kernel::eachLane(g, check, [&](auto& l, std::size_t j, double zr, double zi, double& gr, double& gi) {
    Complex d = fixed;
    if constexpr (!Kind::kFrequencyFree) d = Kind::seriesStep(l, e, t, f[j], z0);
    const double nr = l.keep(zr + d.re, zr), ni = l.keep(zi + d.im, zi);  // keepUsable
    zToGammaLane(l, nr, ni, gr, gi);
  });
}

// parallelSamples with one point: y' = y + dy, kept part by part, then Gamma.
template <class Kind, class Kernel>
void parallelBlock(const ElementValues& element, const BlockConditions& c, GammaBlock& g, double* check) {
  const ElementValues e = element;
  const double z0 = c.z0Ohm, t = Kernel::kT;
  Complex fixed{0, 0};
  if constexpr (Kind::kFrequencyFree) fixed = Kind::parallelOnce(e, t, z0);
  const double* __restrict f = c.fMhz;
  Kernel::eachLane(g, check, [&](auto& l, std::size_t j, double zr, double zi, double& gr, double& gi) {
    double yr, yi;
    zToYLane(l, zr, zi, 0, 0, yr, yi);
    Complex d = fixed;
    if constexpr (!Kind::kFrequencyFree) d = Kind::parallelStep(l, e, t, f[j], z0);
    const double nr = l.keep(yr + d.re, yr), ni = l.keep(yi + d.im, yi);  // keepUsable
    yToGammaLane(l, nr, ni, gr, gi);
  });
}

// The impedance forms of the fast evaluation (chain_block_fast.cpp): the
// node of each lane carried as a normalised impedance zr + j zi from
// element to element, with no Gamma between them. `Kernel` is that file's:
// its Once guard, its eachLane(check, step(l, j)) with a trusting lane
// guard l, and kT.

// In series: z' = z + dz.
template <class Kind, class Kernel>
void seriesImpedanceBlock(const ElementValues& element, const BlockConditions& c, double* zr, double* zi,
                          double* check) {
  const ElementValues e = element;
  const double z0 = c.z0Ohm, t = Kernel::kT;
  Complex fixed{0, 0};
  if constexpr (Kind::kFrequencyFree) {
    typename Kernel::Once once;
    fixed = Kind::seriesStep(once, e, t, 0, z0);
  }
  const double* __restrict f = c.fMhz;
  Kernel::eachLane(check, [&](auto& l, std::size_t j) {
    Complex d = fixed;
    if constexpr (!Kind::kFrequencyFree) d = Kind::seriesStep(l, e, t, f[j], z0);
    zr[j] += d.re;
    zi[j] += d.im;
  });
}

// In parallel: y = 1/z, y' = y + dy, z' = 1/y'.
template <class Kind, class Kernel>
void parallelImpedanceBlock(const ElementValues& element, const BlockConditions& c, double* zr, double* zi,
                            double* check) {
  const ElementValues e = element;
  const double z0 = c.z0Ohm, t = Kernel::kT;
  Complex fixed{0, 0};
  if constexpr (Kind::kFrequencyFree) fixed = Kind::parallelOnce(e, t, z0);
  const double* __restrict f = c.fMhz;
  Kernel::eachLane(check, [&](auto& l, std::size_t j) {
    double yr, yi;
    zToYLane(l, zr[j], zi[j], 0, 0, yr, yi);
    Complex d = fixed;
    if constexpr (!Kind::kFrequencyFree) d = Kind::parallelStep(l, e, t, f[j], z0);
    zToYLane(l, yr + d.re, yi + d.im, 0, 0, zr[j], zi[j]);
  });
}

}  // namespace vtr
