// Redrawing the whole path at the current f0 (after a change of f0, Z0 or
// the start point) and the points-per-arc prompt (ctrl-P).
#pragma once

#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// Re-evaluates and redraws the whole path at the current f0 and reads out
// the start point. When f0 is 0 the user is asked for f0 first.
void redrawPath(ProgramState& st, Platform& io);
// The same for callers without keyboard access: with f0 = 0 nothing is
// asked and the path is left as it is.
void redrawPath(ProgramState& st, Framebuffer& fb);

// ctrl-P: asks for the points per arc (1..100; 0 keeps the setting) and
// redraws the path when elements exist.
void setPointsPerArc(ProgramState& st, Platform& io);

}  // namespace vtr
