// The inductor L in uH (kind L), in series or in parallel: its row and its
// steps, each written once for the scalar sample loop and the block form.
#pragma once

#include "rf/elements/lumped.h"
#include "rf/engine_constants.h"

namespace vtr {

struct Inductor : LumpedKind {
  static constexpr ElementKind kRow{
      .letter = 'L',
      .unit = "uH",
      .connections = "SP",
      .auxValues = 0,
      .seriesRole = "series inductor",
      .shuntRole = "shunt inductor",
      .parameters = {{"inductance", "uH"}, {}, {}, {}},
      .entry = ValueEntry::ValueOnly,
      .symbol = SchematicSymbol::Inductor,
      .valueTolerance = &Tolerances::l,
      .aux0Tolerance = nullptr,
      .eSeriesValue = true,
      .role = lumpedRole,
      .isShunt = lumpedIsShunt,
      .connectionText = noConnectionText,
      .shortText = lumpedShortText,
  };

  // In series: dx = 2*pi*f0*t*L/Z0, omega*L normalised. A step that fails
  // (f0 = 0) stays 0.
  template <class G>
  static Complex seriesStep(G& g, const ElementValues& e, double t, double fMhz, double z0Ohm) {
    return Complex{0, g.keep(2 * piConst * fMhz * t * e.value / z0Ohm, 0)};
  }
  // In parallel: db = -t*Z0/(2*pi*f0*L), -1/(omega*L) normalised (L = 0 or
  // f0 = 0: stays 0).
  template <class G>
  static Complex parallelStep(G& g, const ElementValues& e, double t, double fMhz, double z0Ohm) {
    return Complex{0, g.keep(-t * z0Ohm / (2 * piConst * fMhz * e.value), 0)};
  }
  // The reactance in ohm, X = 2*pi*f0*L (for the lossy inductor).
  template <class G>
  static double reactanceOhm(G& g, const ElementValues& e, double fMhz) {
    return g.keep(2 * piConst * fMhz * e.value, 0);
  }
};

}  // namespace vtr
