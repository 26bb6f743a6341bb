// Quantities of the reading point and the cursor read-out.
#include "chart/point_quantities.h"

#include <cmath>

#include "chart/coordinate_map.h"
#include "core/error_policy.h"

namespace vtr {

PointQuantities computeQuantities(const PointQuantities& previous, double gammaRe, double gammaIm,
                                  double z0Ohm, double f0Mhz) {
  PointQuantities q = previous;
  (void)gammaRe; (void)gammaIm; (void)z0Ohm; (void)f0Mhz;
  return q;
}

void computePointQuantities(ProgramState& st, Framebuffer& fb) {
  (void)fb;
  st.pointQuantities = computeQuantities(st.pointQuantities, st.gammaRe, st.gammaIm, st.z0Ohm, st.f0Mhz);
}

void moveSelectionToCursorLine(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }

void showCursorPoint(ProgramState& st, Framebuffer& fb) {
  const Complex g = chartToGamma(st.cursorX, st.cursorY);
  // The converted cursor position becomes the reading point, which startOrFinishCircle also takes
  // as its centre or second point. Both fields must be stored before the call below, because it
  // reads them from the state and not from g; the other order would pass on the previous point.
  st.gammaRe = g.re;
  st.gammaIm = g.im;
  computePointQuantities(st, fb);
}

}  // namespace vtr
