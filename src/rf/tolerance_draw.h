// One tolerance copy of the network: every element value drawn uniformly
// within its tolerance around the nominal value. The F10 run and any yield
// estimate draw their copies with this one function, so both see the same
// copies for the same generator state.
#pragma once

#include <cstdint>

#include "rf/element_formulas.h"

namespace vtr {

// Tolerances in percent, in the order the F10 prompts ask for them.
struct Tolerances {
  double z = 0, c = 0, l = 0, tlen = 0, tz = 0, n = 0;
};

// One element's draws, each u a fresh draw in this order, from v = the
// nominal value, w = the nominal aux0:
//   Z: v = (2(u-0.5)·tolZ + 1)·v, then w likewise with tolZ
//   C, L, M: v with tolC, tolL, tolN
//   T: v with tolTLen, then w with tolTZ
// (tol = percent/100), stored in e.value and e.aux0. A draw whose product
// is not finite leaves that value nominal. Nothing else of e changes.
void drawElementCopy(ElementValues& e, const ElementValues& nominal, const Tolerances& tol,
                     std::uint64_t& rngState);

}  // namespace vtr
