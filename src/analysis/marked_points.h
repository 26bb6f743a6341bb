// What the MonteCarlo run and the frequency sweep share: the status box
// they save and put back, the end-point test on the pixel at the mark
// position, recording a point in the marked-point list and the message of a
// full list.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// The list holds this many points of one run; a sweep's cross may go up to
// 12 beyond it (markList has rows 0..5050).
inline constexpr double kMarkLimit = 5000;

// Saves the status box (472,294)-(639,322) into statusSave, with the
// viewport reset for the save and the chart viewport set again.
void saveStatusBox(ProgramState& st, Framebuffer& fb);
// Puts statusSave back (replacing the pixels), viewport handled likewise.
void putBackStatusBox(ProgramState& st, Framebuffer& fb);

// The colour number 0..15 of the chart pixel at chart (x, y) rounded (ties
// to even); 0 for a position that is not on the chart.
int chartPixelAt(const Framebuffer& fb, double x, double y);

// Adds chart pixel (x, y) to markList (rounded), counts it, beeps when
// markCount has just become 4000, 4500 or 4999, and places the light-green
// dot there by XOR (colour 10 on a black pixel).
void recordPoint(ProgramState& st, Platform& io, double x, double y);
// recordPoint at the mark position (markX, markY).
void recordMarkedPoint(ProgramState& st, Platform& io);

// Beep; "Buffer full" in colour 12 at row 23, column 60; 2 seconds.
void showBufferFull(ProgramState& st, Platform& io);

// " 123 ": a count as plain decimal text with a leading and a trailing blank.
std::string countText(double v);

// The cursor pixel toggled with mask 15 (hidden before a run, shown after).
void toggleCursorPixel(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
