// The 8-element chain of the peer script (tools/peer_chain.py, numpy and
// scikit-rf) as a design of the workbench: Z0 = 50 ohm, the start point
// R = 12.5 ohm in series with L = 0.3 uH (follows the frequency), then from
// the load to the input:
//   1 C 220 pF series   2 L 1.5 uH parallel   3 Z 3 - j8 ohm series
//   4 T 2.7 m, 50 ohm, v 0.66, 0.02 dB/m, in line   5 M ratio 0.8
//   6 C 330 pF parallel   7 L 0.22 uH series
//   8 T 1.1 m, 93 ohm, v 0.84, 0 dB/m, open stub in parallel
#pragma once

#include "state/program_state.h"

namespace vtr::test {

inline void setUpPeerChain(ProgramState& st) {
  st.z0Ohm = 50;
  st.f0Mhz = 10;
  st.lightSpeed = 299.792;
  // Impedance form "I", unit "L": zsMode 3.
  st.zsMode = 3;
  st.zsForm = "I";
  st.zsUnit = "L";
  st.zsValue1 = 12.5;
  st.zsValue2 = 0.3;
  struct E {
    char kind;
    double value;
    char connection;
    double aux0, aux1, aux2;
  };
  const E chain[] = {{'C', 220, 'S', 0, 0, 0},        {'L', 1.5, 'P', 0, 0, 0},    {'Z', 3, 'S', -8, 0, 0},
                     {'T', 2.7, '0', 50, 0.66, 0.02}, {'M', 0.8, ' ', 0, 0, 0},    {'C', 330, 'P', 0, 0, 0},
                     {'L', 0.22, 'S', 0, 0, 0},       {'T', 1.1, '3', 93, 0.84, 0}};
  int k = 0;
  for (const E& e : chain) {
    ++k;
    st.elemData[static_cast<std::size_t>(k)] = {
        static_cast<double>(e.kind), e.value, static_cast<double>(e.connection), 0, 0, 0};
    st.elemAux[static_cast<std::size_t>(k)] = {e.aux0, e.aux1, e.aux2};
  }
  st.elemCount = k;
  st.evalFrom = 1;
  st.evalTo = k;
  // Start point at f0 = 10 MHz: z = (12.5 + j 2 pi 10 0.3)/50.
  const double x = 2 * piConst * st.f0Mhz * st.zsValue2;
  const double r = st.zsValue1 / 50, xn = x / 50;
  const double d = (1 + r) * (1 + r) + xn * xn;
  st.nodeGamma[0] = {(r * r + xn * xn - 1) / d, 2 * xn / d, 1};
  st.gammaRe = st.nodeGamma[0][0];
  st.gammaIm = st.nodeGamma[0][1];
}

}  // namespace vtr::test
