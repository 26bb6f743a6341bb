// The load and a matching network as the engine evaluates them.
#include "rf/match_chain.h"

#include <algorithm>
#include <complex>

#include "core/error_policy.h"

namespace vtr {

Complex matchLoadAt(const MatchLoad& load, double fMhz) {
  if (load.measured) {
    // Z = R0 (1 + G)/(1 - G): infinite for an open.
    const Complex g = measuredGammaAt(*load.measured, fMhz);
    const std::complex<double> z = load.measured->referenceOhm * (1.0 + std::complex<double>(g.re, g.im)) /
                                   (1.0 - std::complex<double>(g.re, g.im));
    return Complex{z.real(), z.imag()};
  }
  if (load.table == nullptr) return load.fixedOhm;
  Complex z{};
  interpolateLoadTable(*load.table, load.tableRows, fMhz, z.re, z.im);
  return z;
}

StartPoint matchStartPoint(const MatchProblem& p, const MatchLoad& load) {
  StartPoint s;
  double r = 0, x = 0;
  if (load.measured) {
    // zsMode 6 with a Touchstone load: Gamma interpolated at f0 and referred
    // to Z0, recomputed at every frequency (the points are referred to).
    s.mode = 6;
    s.measured = load.measured.get();
    startPointAtF0(s, p.f0Mhz, p.z0Ohm);
    return s;
  }
  if (load.table != nullptr) {
    // zsMode 6: R and X interpolated at f0, recomputed at every frequency.
    s.mode = 6;
    s.table = load.table;
    s.rows = load.tableRows;
    interpolateLoadTable(*load.table, load.tableRows, p.f0Mhz, s.value1, s.tableX);
    assignIfFinite(r, s.value1 / p.z0Ohm);
    assignIfFinite(x, s.tableX / p.z0Ohm);
  } else {
    // zsMode 1: R + jX as typed.
    s.mode = 1;
    s.unit = 'X';
    s.value1 = load.fixedOhm.re;
    s.value2 = load.fixedOhm.im;
    s.reactance = load.fixedOhm.im;
    assignIfFinite(r, s.value1 / p.z0Ohm);
    assignIfFinite(x, s.reactance / p.z0Ohm);
  }
  normalisedImpedanceToGamma(r, x, s.gamma.re, s.gamma.im);
  return s;
}

ChainModel matchChainModel(const MatchProblem& p, const MatchLoad& load,
                           const std::vector<ElementValues>& chain) {
  ChainModel m;
  m.z0Ohm = p.z0Ohm;
  m.lightSpeed = p.lightSpeed;
  m.points = 1;
  m.start = matchStartPoint(p, load);
  m.nodes[0] = m.start.gamma;
  const std::size_t n = std::min<std::size_t>(chain.size(), 8);
  for (std::size_t i = 0; i < n; ++i) {
    m.elements[i + 1] = chain[i];
  }
  m.evalTo = static_cast<double>(n);
  return m;
}

}  // namespace vtr
