// The path of the impedance through the network (one arc per element), the
// end-of-path marker, circles (T, t), single marks (Y), the marked-point list
// (^) and the points-per-arc setting (ctrl-P). Everything is drawn by
// exclusive-or and kept so that it can be drawn again to remove it.
#pragma once

#include "core/program_state.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace vtr {

// Toggles point i (1..100) of element k's arc at chart (x, y) with mask 15
// and keeps the unrounded position in arcPixels for the later erase.
void plotArcPoint(ProgramState& st, Framebuffer& fb, int k, int i, double x, double y);

// Replots element k's kept arc (ptsPerArcDrawn points), which removes it.
// When k is evalTo, ptsPerArcDrawn becomes ptsPerArcNew afterwards.
void eraseElementArc(ProgramState& st, Framebuffer& fb, int k);

// Toggles the yellow end-of-path marker at the diagonal neighbours of
// (endPixX, endPixY).
void toggleEndMarker(ProgramState& st, Framebuffer& fb);

// Re-evaluates and redraws the whole path at the current f0 and reads out
// the start point. When f0 is 0 the user is asked for f0 first.
void redrawPath(ProgramState& st, Platform& io);
// The same for callers without keyboard access: with f0 = 0 nothing is
// asked and the path is left as it is.
void redrawPath(ProgramState& st, Framebuffer& fb);

// ctrl-P: asks for the points per arc (1..100; 0 keeps the setting) and
// redraws the path when elements exist.
void setPointsPerArc(ProgramState& st, Platform& io);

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
