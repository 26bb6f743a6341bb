// The quantities derived from the reading point (impedance, admittance, Q,
// SWR, phase, equivalent series and parallel parts), computed from the
// reading point and shown in the impedance readout. The cursor read-out that
// also moves the selection star is editing/cursor_point.h.
#pragma once

#include "core/program_state.h"
#include "platform/framebuffer.h"

namespace vtr {

// Computes the quantities of reflection coefficient (gammaRe, gammaIm) for
// reference impedance z0Ohm and frequency f0Mhz. A field whose computation
// fails (a division the steps do not guard) keeps its value from `previous`.
PointQuantities computeQuantities(const PointQuantities& previous, double gammaRe, double gammaIm,
                                  double z0Ohm, double f0Mhz);

// Stores the quantities of (st.gammaRe, st.gammaIm) in st.pointQuantities
// and shows the impedance readout.
void computePointQuantities(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
