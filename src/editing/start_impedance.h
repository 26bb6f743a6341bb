// Entry of Z0 and f0, and the start point of the chain (node 0): taken at
// the cursor (F9, right mouse button) or typed with the "I" command as a
// reflection coefficient, an impedance, an admittance or a load file.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// Asks for Z0 until a value other than 0 is typed; re-evaluates the chain.
void enterZ0(ProgramState& st, Platform& io);

// Asks for f0 until a value other than 0 is typed, then redraws the path.
void enterF0(ProgramState& st, Platform& io);

// F9 and the right mouse button: the cursor's reflection coefficient
// becomes the start point (zsMode 0).
void setStartAtCursor(ProgramState& st, Platform& io);

// "I": the menu of the four forms, then the start point is placed.
void enterStartImpedance(ProgramState& st, Platform& io);

// The four forms of "I"; each leaves the new start point in (gammaRe,
// gammaIm). loadStartTable places it itself when a file was read.
void enterReflectionForm(ProgramState& st, Platform& io);
void enterImpedanceForm(ProgramState& st, Platform& io);
void enterAdmittanceForm(ProgramState& st, Platform& io);
void loadStartTable(ProgramState& st, Platform& io);

// Makes (gammaRe, gammaIm) the start point: marker, node 0, evaluation of
// the whole chain, selection star on row 21.
void placeStartPoint(ProgramState& st, Framebuffer& fb);

// For zsMode 2..6: the start point at the current f0, then placed.
void recomputeStartAtF0(ProgramState& st, Framebuffer& fb);

// The start point's shown values, nudged as the readouts are.
// zsShow1/zsShow2 = zsValue1/zsValue2, then both nudged.
void nudgeStartImpedance(NetworkFields& st);
// zsGammaMag/zsGammaDeg = the typed magnitude and phase, then both nudged.
void nudgeStartGamma(NetworkFields& st, double mag, double deg);

}  // namespace vtr
