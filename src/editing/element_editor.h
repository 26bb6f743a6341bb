// The element editor (F8), the element list with its key legend, the
// selection star (F6), the automatic-tuning exclusion mark ("/") and the
// removal of the selected element (Del).
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// F8: appends a new element, or replaces the selected one, by asking in the
// prompt area for its kind, value, extra values and connection; then
// re-evaluates the chain from that element on.
void editElement(ProgramState& st, Platform& io);

// The prompts of a "T" element: line impedance, velocity factor and
// attenuation (into the three answer texts), then the connection digit with
// the connection pictures shown. Returns the connection digit ("0".."4").
std::string askLineParameters(ProgramState& st, Platform& io);

// The picture panel of the five line connections over the middle strip of
// the chart, and its exact removal (the strip saved before it is put back).
void showConnectionPictures(ProgramState& st, Framebuffer& fb);
void hideConnectionPictures(ProgramState& st, Framebuffer& fb);

// The tuning-key legend of rows 13..20, the start/cursor legend of row 21
// and the selection star on row 21 (selElem = 9).
void showKeyLegend(ProgramState& st, Framebuffer& fb);

// Moves the selection star to row 21 (selElem = 9).
void deselectElement(ProgramState& st, Framebuffer& fb);

// F6: the star goes to the next element (9 -> 1 -> ... -> elemCount -> 9);
// the readouts show the node after the selected element, or the cursor.
void selectNextElement(ProgramState& st, Framebuffer& fb);

// "/": flips the automatic-tuning exclusion of the selected element.
void toggleNoAuto(ProgramState& st, Framebuffer& fb);

// Del: removes the selected element; the elements after it move up one
// place with their exclusions (the removed row goes past the new end, as
// rows above elemCount keep what they held), the list and the whole path
// are drawn again, the selection goes to row 21 and the readouts back to
// the cursor. With no element selected: a beep.
void deleteSelectedElement(ProgramState& st, Platform& io);

// Rows 13..20 of the list from the element tables: each element's line
// (main value) and its exclusion mark, blanks below elemCount.
void showElementList(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
