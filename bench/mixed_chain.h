// The 8-element mixed chain of the benchmarks (two lines, a stub, lumped
// elements and a transformer) with its start point and end-marker image.
#pragma once

#include "../tests/network/network_test_support.h"
#include "state/program_state.h"

namespace vtr::bench {

// Start point at gamma = 0.3 - j0.4, Z0 = 50 ohm, f0 = 100 MHz.
inline void setUpMixedChain(ProgramState& st, double pointsPerArc) {
  const test::Cx zStart = test::impedanceOf({0.3, -0.4});
  test::setUpChain(st, zStart,
                   {{'Z', 10, 'S', 15},
                    {'L', 0.05, 'S'},
                    {'T', 0.3, '0', 75, 0.66, 0.5},
                    {'C', 22, 'P'},
                    {'T', 0.12, '4', 50, 0.8, 0.1},
                    {'M', 1.4, ' '},
                    {'T', 0.45, '0', 60, 0.7, 0.2},
                    {'L', 0.12, 'P'}},
                   pointsPerArc);
  st.dotYellow = SavedRect{1, 1, {14}, {}};  // the end-marker image
}

}  // namespace vtr::bench
