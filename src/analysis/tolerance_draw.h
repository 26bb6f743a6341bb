// One tolerance copy of the network: every element value drawn uniformly
// within its tolerance around the nominal value. The F10 run and any yield
// estimate draw their copies with this one function, so both see the same
// copies for the same generator state.
#pragma once

#include <cstdint>

#include "core/fields_network.h"
#include "network/element_formulas.h"

namespace vtr {

// Tolerances in percent, in the order the F10 prompts ask for them.
struct Tolerances {
  double z = 0, c = 0, l = 0, tlen = 0, tz = 0, n = 0;
};

// For k = 1..net.elemCount, from v = nominal elemData(k,1), w = nominal
// elemAux(k,0), each u a fresh draw in this order:
//   Z: v = (2(u-0.5)·tolZ + 1)·v, then w likewise with tolZ
//   C, L, M: v with tolC, tolL, tolN
//   T: v with tolTLen, then w with tolTZ
// (tol = percent/100), and stores v in elemData(k,1), w in elemAux(k,0).
// A draw whose product is not finite leaves that value nominal. Nothing else
// of the element changes.
void drawToleranceCopy(NetworkFields& net, const NetworkFields& nominal, const Tolerances& tol,
                       std::uint64_t& rngState);

// The same draws for one element: e.value and e.aux0 from the nominal
// element's, everything else of e left as it is.
void drawElementCopy(ElementValues& e, const ElementValues& nominal, const Tolerances& tol,
                     std::uint64_t& rngState);

}  // namespace vtr
