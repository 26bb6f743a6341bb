// The lossy inductor (kind code 'l', L in uH) and the lossy capacitor (kind
// code 'c', C in pF): a part with an equivalent series resistance ESR in ohm
// (aux0), constant over frequency, in series or in parallel like L and C.
// Each is its lossless kind's row and steps with the ESR added, every step
// written once for the scalar sample loop, the block form and the fast
// evaluation's impedance form.
#pragma once

#include <string>

#include "rf/elements/capacitor.h"
#include "rf/elements/inductor.h"
#include "rf/elements/lumped.h"

namespace vtr {

// "L 0.1 uH 0.5 ohm": the letter of the lossless kind, the value and the ESR.
std::string lossyReactorShortText(const ElementKind& kind, const ElementValues& e);

// The row of the lossy part of a lossless kind: its own letter, the ESR as
// aux0 (kept nominal by the tolerance draws), not typed at the editor's
// kind prompt.
constexpr ElementKind lossyRow(ElementKind row, char letter) {
  row.letter = letter;
  row.auxValues = 1;
  row.parameters[1] = {"ESR", "ohm"};
  row.shortText = lossyReactorShortText;
  row.typedInEditor = false;
  return row;
}

// The parallel step of a part of ESR R and reactance X (ohm), as the
// impedance R + jX forms its admittance (rf/elements/impedance.h):
// dy = t*Z0/(R + jX) = t*Z0*(R - jX)/(R^2 + X^2); G = 1E-35 if R = 0 and
// B = 1E-35 if X = 0 (a negligible admittance rather than a short).
template <class G>
Complex lossyParallelStep(G& l, double r, double x, double t, double z0Ohm) {
  const double s = l.divisor(r * r + x * x, 0);
  const auto q = l.by(s);
  const double g = r != 0 ? l.keep(q(r), 0) : 1E-35;
  const double b = x != 0 ? l.keep(q(-x), 0) : 1E-35;
  return Complex{l.keep(z0Ohm * t * g, 0), l.keep(z0Ohm * t * b, 0)};
}

template <class Lossless, char kLetter>
struct LossyReactor : LumpedKind {
  static constexpr ElementKind kRow = lossyRow(Lossless::kRow, kLetter);

  // In series: dz = t*(ESR + jX)/Z0, X = 2*pi*f0*L or -1/(2*pi*f0*C*1E-6);
  // jX*t/Z0 is the lossless kind's step (ESR 0: its result bit for bit).
  template <class G>
  static Complex seriesStep(G& g, const ElementValues& e, double t, double fMhz, double z0Ohm) {
    const double dr = g.keep(e.aux0 * t / z0Ohm, 0);
    return Complex{dr, Lossless::seriesStep(g, e, t, fMhz, z0Ohm).im};
  }
  // In parallel: dy = t*Z0/(ESR + jX); ESR 0 is the lossless kind's step,
  // bit for bit.
  template <class G>
  static Complex parallelStep(G& g, const ElementValues& e, double t, double fMhz, double z0Ohm) {
    if (e.aux0 == 0) return Lossless::parallelStep(g, e, t, fMhz, z0Ohm);
    return lossyParallelStep(g, e.aux0, Lossless::reactanceOhm(g, e, fMhz), t, z0Ohm);
  }
};

using LossyInductor = LossyReactor<Inductor, 'l'>;
using LossyCapacitor = LossyReactor<Capacitor, 'c'>;

}  // namespace vtr
