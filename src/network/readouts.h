// The two readout blocks of the status column (rows 3..11 from column 60):
// the impedance block (R, X or Cs or Ls, |z|, G, B or Cp or Lp, Q, SWR) and
// the reflection block (|r| and phi, Re and Im, or dB and phi), printed from
// the point quantities of the reading point, and the keys that cycle them.
#pragma once

#include "platform/framebuffer.h"
#include "state/program_state.h"

namespace vtr {

// Prints the impedance block from st.pointQuantities, then the reflection block.
void showImpedanceReadout(ProgramState& st, Framebuffer& fb);
// Prints the reflection block.
void showReflectionReadout(ProgramState& st, Framebuffer& fb);
// "O": zReadoutMode 0 -> 1 -> 2 -> 0, then both blocks again.
void cycleImpedanceReadout(ProgramState& st, Framebuffer& fb);
// "P": gammaReadoutMode 0 -> 2 -> 1 -> 0, then the reflection block again.
void cycleReflectionReadout(ProgramState& st, Framebuffer& fb);

// The nudges of the two blocks, applied just before they print.
// The decibel value shown for |gamma| = 0 (minus infinity); printed as it is.
inline constexpr double kDecibelOfZero = -1E23;

// Impedance readout, in place: shown conductance and susceptance, then r, x,
// q, zMag, swr, lp, cp, ls, cs (factor 1.00002 each).
void nudgeImpedanceReadout(PointQuantities& pq, double& shownG, double& shownB);
// Reflection readout, in place: dB = lnToDb * ln(gammaMag) (kDecibelOfZero
// when gammaMag = 0), nudged with factor 1.0002 (the sentinel is left round
// so that it prints as -10.000E+22); then gammaMag, phaseDeg, gammaRe and
// gammaIm with 1.00002. gammaRe/gammaIm are the reading point itself. dB is
// the readout's working value: a logarithm that fails leaves it unchanged.
void nudgeReflectionReadout(PointQuantities& pq, double& gammaRe, double& gammaIm, double lnToDb, double& dB);

}  // namespace vtr
