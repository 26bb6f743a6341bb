// The quantities derived from the reading point (impedance, admittance, Q,
// SWR, phase, equivalent series and parallel parts), computed from the
// reading point and shown in the impedance readout. The cursor read-out that
// also moves the selection star is editing/cursor_point.h.
#pragma once

#include "platform/framebuffer.h"
#include "rf/point_quantities.h"
#include "state/program_state.h"

namespace vtr {

// Stores the quantities of (st.gammaRe, st.gammaIm) in st.pointQuantities
// and shows the impedance readout.
void computePointQuantities(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
