// The path of the impedance through the network (one arc per element), the
// end-of-path marker, circles (T, t), single marks (Y) and the marked-point list
// (^). Everything is drawn by
// exclusive-or and kept so that it can be drawn again to remove it.
#pragma once

#include "platform/framebuffer.h"
#include "state/program_state.h"

namespace vtr {

// Toggles point i (1..100) of element k's arc at chart (x, y) with mask 15
// and keeps the unrounded position in arcPixels for the later erase.
void plotArcPoint(ProgramState& st, Framebuffer& fb, int k, int i, double x, double y);

// Replots element k's kept arc (ptsPerArcDrawn points), which removes it.
// When k is evalTo, ptsPerArcDrawn becomes ptsPerArcNew afterwards.
void eraseElementArc(ProgramState& st, Framebuffer& fb, int k);

// Removes the whole path from the chart: the end marker and every drawn
// arc (their drawn flags cleared); afterwards ptsPerArcDrawn is
// ptsPerArcNew. The start marker stays.
void erasePath(ProgramState& st, Framebuffer& fb);

// Toggles the yellow end-of-path marker at the diagonal neighbours of
// (endPixX, endPixY).
void toggleEndMarker(ProgramState& st, Framebuffer& fb);

// T: first press chooses the centre at the reading point, the second draws
// the circle through the reading point (or removes the centre mark when it
// is the same point).
void startOrFinishCircle(ProgramState& st, Framebuffer& fb);

// t: toggles the last circle around the most recently chosen centre.
void toggleLastCircle(ProgramState& st, Framebuffer& fb);

// Y: toggles a light-green mark at (markX, markY).
void markCurrentPoint(ProgramState& st, Framebuffer& fb);

// ^: toggles every point of the marked-point list with mask 10.
void toggleMarkedPoints(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
