// The ideal transformer of turns ratio N (kind M): its row, its formula
// (written once for the scalar sample loop and the block form), its path
// and its block form.
#pragma once

#include "rf/chain_block.h"
#include "rf/elements/lumped.h"
#include "rf/sample_loop.h"

namespace vtr {

std::string transformerShortText(const ElementKind& kind, const ElementValues& e);

struct Transformer {
  static constexpr bool kLumped = false;
  static constexpr bool kOwnPath = true;

  static constexpr ElementKind kRow{
      .letter = 'M',
      .unit = "",
      .connections = " ",
      .auxValues = 0,
      .seriesRole = "transformer",
      .shuntRole = "transformer",
      .parameters = {{"turns ratio", ""}, {}, {}, {}},
      .entry = ValueEntry::ValueOnly,
      .symbol = SchematicSymbol::Transformer,
      .valueTolerance = &Tolerances::n,
      .aux0Tolerance = nullptr,
      .eSeriesValue = false,
      .role = lumpedRole,
      .isShunt = lumpedIsShunt,
      .connectionText = noConnectionText,
      .shortText = transformerShortText,
  };

  // s = (N^2 - 1)*t + 1 runs from 1 at t = 0 to N^2 at t = 1.
  template <class G>
  static double scale(G&, double turnsRatio, double t) {
    return (turnsRatio * turnsRatio - 1) * t + 1;
  }
  // z' = s*z, each part kept from `previous` where it is not usable.
  template <class G>
  static Complex scaled(G& g, double s, Complex z, Complex previous) {
    return Complex{g.keep(s * z.re, previous.re), g.keep(s * z.im, previous.im)};
  }

  // The path: z' = s(t)*z.
  template <class StoreFn>
  static void samples(const ElementValues& e, Complex inGamma, const EvalConditions&, double points,
                      StoreFn&& store) {
    const Complex z = gammaToZ(inGamma);
    Complex zNew = z;
    sampleLoop(
        points, inGamma,
        [&](double t, double, double, Complex gamma) {
          zNew = keepUsable(transformerSample(e.value, z, t), zNew);
          return zToGamma(zNew, gamma);
        },
        store);
  }

  // The block form (see seriesBlock in lumped.h for `Kernel`).
  template <class Kernel>
  static void block(const ElementValues& e, const BlockConditions&, GammaBlock& g, double* check) {
    typename Kernel::Once once;
    const double s = scale(once, e.value, Kernel::kT);
    Kernel::eachLane(g, check, [&](auto& l, std::size_t, double zr, double zi, double& gr, double& gi) {
      const Complex n = scaled(l, s, Complex{zr, zi}, Complex{zr, zi});  // keepUsable
      zToGammaLane(l, n.re, n.im, gr, gi);
    });
  }
  // The impedance form of the fast evaluation (impedance forms in lumped.h).
  template <class Kernel>
  static void impedanceBlock(const ElementValues& e, const BlockConditions&, double* zr, double* zi,
                             double* check) {
    typename Kernel::Once once;
    const double s = scale(once, e.value, Kernel::kT);
    Kernel::eachLane(check, [&](auto& l, std::size_t j) {
      const Complex n = scaled(l, s, Complex{zr[j], zi[j]}, Complex{0, 0});
      zr[j] = n.re;
      zi[j] = n.im;
    });
  }
};

}  // namespace vtr
