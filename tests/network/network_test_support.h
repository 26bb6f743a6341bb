// Shared set-up for the network tests: a state with a start point and a
// chain of elements, and independent reference values computed with
// std::complex from the textbook formulas (pi taken as the program's 3.1415927).
#pragma once

#include <complex>

#include "state/program_state.h"

namespace vtr::test {

using Cx = std::complex<double>;

inline constexpr double kPi = 3.1415927;

struct Elem {
  char kind;
  double value;
  char connection;
  double aux0 = 0, aux1 = 0, aux2 = 0;
};

// Z0 = 50 ohm, f0 = 100 MHz, start point at impedance zStart, elements 1..n,
// every element to be evaluated, `points` points per arc.
inline void setUpChain(ProgramState& st, Cx zStart, std::initializer_list<Elem> elems, double points = 20) {
  st.z0Ohm = 50;
  st.f0Mhz = 100;
  const Cx g0 = (zStart - 50.0) / (zStart + 50.0);
  st.nodeGamma[0] = {g0.real(), g0.imag(), 1};
  int k = 0;
  for (const Elem& e : elems) {
    ++k;
    st.elemData[k] = {static_cast<double>(e.kind), e.value, static_cast<double>(e.connection), 0, 0, 0};
    st.elemAux[k] = {e.aux0, e.aux1, e.aux2};
  }
  st.elemCount = k;
  st.evalFrom = 1;
  st.evalTo = k;
  st.ptsPerArcSet = st.ptsPerArcNew = st.ptsPerArcDrawn = points;
}

inline Cx gammaOf(Cx z, double z0 = 50) { return (z - z0) / (z + z0); }
inline Cx impedanceOf(Cx g, double z0 = 50) { return z0 * (1.0 + g) / (1.0 - g); }
inline Cx nodeOf(const ProgramState& st, int k) { return {st.nodeGamma[k][0], st.nodeGamma[k][1]}; }

// Propagation constant of a line with attenuation dbPerM over the
// electrical length, at f MHz with velocity 299.792 m*MHz in free space.
inline Cx gammaLine(double dbPerM, double fMhz = 100) { return {dbPerM / 8.68589, 2 * kPi * fMhz / 299.792}; }
// Zin = Zl (Zt + Zl tanh(gl)) / (Zl + Zt tanh(gl))
inline Cx lineZin(Cx zt, double zl, Cx gl) {
  const Cx t = std::tanh(gl);
  return zl * (zt + zl * t) / (zl + zt * t);
}

}  // namespace vtr::test
