// The two readout blocks of the status column (rows 3..11 from column 60):
// the impedance block (R, X or Cs or Ls, |z|, G, B or Cp or Lp, Q, SWR) and
// the reflection block (|r| and phi, Re and Im, or dB and phi), printed from
// the point quantities of the reading point, and the keys that cycle them.
#pragma once

#include "core/program_state.h"
#include "platform/framebuffer.h"

namespace vtr {

// Prints the impedance block from st.pointQuantities, then the reflection block.
void showImpedanceReadout(ProgramState& st, Framebuffer& fb);
// Prints the reflection block.
void showReflectionReadout(ProgramState& st, Framebuffer& fb);
// "O": zReadoutMode 0 -> 1 -> 2 -> 0, then both blocks again.
void cycleImpedanceReadout(ProgramState& st, Framebuffer& fb);
// "P": gammaReadoutMode 0 -> 2 -> 1 -> 0, then the reflection block again.
void cycleReflectionReadout(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
