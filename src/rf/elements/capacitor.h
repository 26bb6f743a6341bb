// The capacitor C in pF (kind C), in series or in parallel: its row and its
// steps, each written once for the scalar sample loop and the block form.
#pragma once

#include "rf/elements/lumped.h"
#include "rf/engine_constants.h"

namespace vtr {

struct Capacitor : LumpedKind {
  static constexpr ElementKind kRow{
      .letter = 'C',
      .unit = "pF",
      .connections = "SP",
      .auxValues = 0,
      .seriesRole = "series capacitor",
      .shuntRole = "shunt capacitor",
      .parameters = {{"capacitance", "pF"}, {}, {}, {}},
      .entry = ValueEntry::ValueOnly,
      .symbol = SchematicSymbol::Capacitor,
      .valueTolerance = &Tolerances::c,
      .aux0Tolerance = nullptr,
      .eSeriesValue = true,
      .role = lumpedRole,
      .isShunt = lumpedIsShunt,
      .connectionText = noConnectionText,
      .shortText = lumpedShortText,
  };

  // In series: dx = -t/(2*pi*f0*C*1E-6*Z0), -1/(omega*C) normalised (C = 0
  // or f0 = 0: stays 0).
  template <class G>
  static Complex seriesStep(G& g, const ElementValues& e, double t, double fMhz, double z0Ohm) {
    return Complex{0, g.keep(-t / (2 * piConst * fMhz * e.value * 1E-6 * z0Ohm), 0)};
  }
  // In parallel: db = 2*t*pi*f0*C*1E-6*Z0, omega*C normalised.
  template <class G>
  static Complex parallelStep(G& g, const ElementValues& e, double t, double fMhz, double z0Ohm) {
    return Complex{0, g.keep(2 * t * piConst * fMhz * e.value * 1E-6 * z0Ohm, 0)};
  }
  // The reactance in ohm, X = -1/(2*pi*f0*C*1E-6) (C = 0 or f0 = 0: stays
  // 0), for the lossy capacitor.
  template <class G>
  static double reactanceOhm(G& g, const ElementValues& e, double fMhz) {
    return g.keep(-1 / (2 * piConst * fMhz * e.value * 1E-6), 0);
  }
};

}  // namespace vtr
