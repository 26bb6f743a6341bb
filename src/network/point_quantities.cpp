// The quantities of the reading point, stored and shown.
#include "network/point_quantities.h"

#include "network/readouts.h"

namespace vtr {

void computePointQuantities(ProgramState& st, Framebuffer& fb) {
  st.pointQuantities = computeQuantities(st.pointQuantities, st.gammaRe, st.gammaIm, st.z0Ohm, st.f0Mhz);
  showImpedanceReadout(st, fb);
}

}  // namespace vtr
