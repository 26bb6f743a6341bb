// Views of the network itself: the schematic of the whole chain ("=") in a
// panel across the middle of the chart, and the stored parameters of the
// selected element ("U") in a small box at the lower left. Both are modal:
// they save the screen area they cover and put it back exactly.
#pragma once

#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// Width of one symbol cell in pixels; the signal rail runs at y0 + 10 and
// the ground rail at y0 + 80.
inline constexpr int kSymbolCellWidth = 54;

// Draws the symbol of an element of `kind` with `connection` (character
// codes as in elemData) with its reference point at screen (x0, y0), in
// colour 15. A "T" whose connection is not "1".."4" is drawn as connection
// 0; a "Z", "L" or "C" that is neither series nor parallel draws nothing;
// an "M" ignores the connection; any other kind draws nothing.
void drawSymbol(Framebuffer& fb, double kind, double connection, int x0, int y0);

// The two rails alone: a slot without an element.
void drawEmptySlot(Framebuffer& fb, int x0, int y0);

// "=": the schematic of elements 1..elemCount and empty slots up to 8;
// waits for a key ("W" would print the screen and keep waiting once the
// hardcopy exists), then restores the middle strip and the chart viewport.
void showSchematic(ProgramState& st, Platform& io);

// "U": kind and value of element selElem (row 9 of the tables when none is
// selected), with line impedance or reactance for "T" and "Z" and the
// attenuation and velocity factor for "T"; waits for a key and restores.
void showElementParameters(ProgramState& st, Platform& io);

}  // namespace vtr
