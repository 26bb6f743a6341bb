// State of the complex-number calculator's working values: the last result
// (kept when a calculation fails, copied by "N" and "D"), its polar form,
// and the field selected while the calculator is open. The operands
// themselves (calcA1 .. calcOp) are kept with the settings, since net files
// carry them.
#pragma once

#include "core/state_types.h"

namespace vtr {

struct CalculatorFields {
  double calcRe = 0, calcIm = 0;  // result, rectangular form
  double calcMag = 0;             // its magnitude
  double calcAngDeg = 0;          // its angle in degrees, in [0, 360)
  int16 calcField = 0;            // selected field 0..3 (first term left, right; second term left, right)

  template <class V>
  void visitFields(V&& v) {
    v("calcRe", calcRe);
    v("calcIm", calcIm);
    v("calcMag", calcMag);
    v("calcAngDeg", calcAngDeg);
    v("calcField", calcField);
  }
};

}  // namespace vtr
