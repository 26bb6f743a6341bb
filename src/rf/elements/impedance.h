// The impedance R + jX (kind Z), in series or in parallel: its row and its
// steps, each written once for the scalar sample loop and the block form.
#pragma once

#include "rf/elements/lumped.h"

namespace vtr {

std::string impedanceShortText(const ElementKind& kind, const ElementValues& e);

struct Impedance : LumpedKind {
  static constexpr bool kFrequencyFree = true;

  static constexpr ElementKind kRow{
      .letter = 'Z',
      .unit = "ohm",
      .connections = "SP",
      .auxValues = 1,
      .seriesRole = "series impedance",
      .shuntRole = "shunt impedance",
      .parameters = {{"resistance", "ohm"}, {"reactance", "ohm"}, {}, {}},
      .entry = ValueEntry::WithReactance,
      .symbol = SchematicSymbol::Impedance,
      .valueTolerance = &Tolerances::z,
      .aux0Tolerance = &Tolerances::z,
      .eSeriesValue = false,
      .role = lumpedRole,
      .isShunt = lumpedIsShunt,
      .connectionText = noConnectionText,
      .shortText = impedanceShortText,
  };

  // In series: dr = R*t/Z0, dx = X*t/Z0.
  template <class G>
  static Complex seriesStep(G& g, const ElementValues& e, double t, double, double z0Ohm) {
    return Complex{g.keep(e.value * t / z0Ohm, 0), g.keep(e.aux0 * t / z0Ohm, 0)};
  }

  // In parallel: G = R/(R^2+X^2) (1E-35 if R = 0), B = -X/(R^2+X^2) (1E-35
  // if X = 0), dg = Z0*t*G, db = Z0*t*B. A zero part is replaced by 1E-35,
  // so R = X = 0 adds a negligible admittance instead of a short circuit.
  template <class G>
  static Complex parallelStep(G& l, const ElementValues& e, double t, double, double z0Ohm) {
    const double r = e.value, x = e.aux0;
    const double s = l.keep(r * r + x * x, 0);
    const double g = r != 0 ? l.keep(r / s, 0) : 1E-35;
    const double b = x != 0 ? l.keep(-x / s, 0) : 1E-35;
    return Complex{l.keep(z0Ohm * t * g, 0), l.keep(z0Ohm * t * b, 0)};
  }
  // The same, formed by the scalar code (the block forms it once per element).
  static Complex parallelOnce(const ElementValues& e, double t, double z0Ohm);
};

}  // namespace vtr
