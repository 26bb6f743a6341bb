// The chart grid: three picture layers read from the grid picture file
// (impedance, admittance and reflection grids, one colour plane each) and
// the computed constant-Q curves in the fourth plane, each switched on and
// off by exclusive-or together with its legend.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "state/program_state.h"

namespace vtr {

// Layout of the grid picture: three layers of this many words each.
inline constexpr int kGridLayerWords = 10701;
inline constexpr int kGridPictureBytes = 3 * kGridLayerWords * 2;  // 64206

// Chart columns that hold constant-Q curve points.
inline constexpr int kQFirstColumn = 2, kQLastColumn = 234;

// Fills qCurveY: curve k at column c = C - 0.729 sqrt(R^2 - (c - 235)^2).
void buildQCurves(ProgramState& st);

// Reads the grid picture file into gridPicture. A file that cannot be read
// or does not start with the picture marker leaves gridPicture as it was.
void loadGridPicture(ProgramState& st, const std::string& path);

// Toggles picture layer 0, 1 or 2 in its colour plane and its legend.
void toggleGridLayer(ProgramState& st, Framebuffer& fb, int layer);

// Toggles the four constant-Q curves in column c (kQFirstColumn..
// kQLastColumn) of the curve plane.
void toggleQColumn(ProgramState& st, Framebuffer& fb, int c);

// Toggles the Q-curve labels and the "Q" legend.
void toggleQLabels(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
