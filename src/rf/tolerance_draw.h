// One tolerance copy of the network: every element value drawn uniformly
// within its tolerance around the nominal value. The F10 run and any yield
// estimate draw their copies with this one function, so both see the same
// copies for the same generator state.
#pragma once

#include <cstdint>

#include "rf/element_formulas.h"

namespace vtr {

// One element's draws, each u a fresh draw in this order, from v = the
// nominal value, w = the nominal aux0, with the tolerances of the kind's
// class (ElementKind::valueTolerance, aux0Tolerance):
//   Z: v = (2(u-0.5)·tolZ + 1)·v, then w likewise with tolZ
//   C, L, M: v with tolC, tolL, tolN
//   T: v with tolTLen, then w with tolTZ
// (tol = percent/100), stored in e.value and e.aux0; a code of no kind
// draws nothing. A draw whose product
// is not finite leaves that value nominal. Nothing else of e changes.
void drawElementCopy(ElementValues& e, const ElementValues& nominal, const Tolerances& tol,
                     std::uint64_t& rngState);

}  // namespace vtr
