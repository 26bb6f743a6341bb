// The chart frame and viewport, and the small images made once at start
// (grid legends, Q labels, one-pixel markers, the start-point box) that the
// chart draws by exclusive-or.
#pragma once

#include "platform/framebuffer.h"
#include "state/program_state.h"

namespace vtr {

// Graphics restricted to the chart: (1,1)-(470,348), coordinates relative
// to its corner.
void setChartViewport(Framebuffer& fb);

// Saves the chart area in its three strips, screenSave1 (0,0)-(470,116),
// screenSave2 (0,117)-(470,232) and screenSave3 (0,233)-(470,348), with the
// whole screen as viewport (it stays so), for a view that covers the chart.
void saveChartStrips(ProgramState& st, Framebuffer& fb);
// Puts the three strips back (replacing the pixels) and sets the chart
// viewport again.
void restoreChartStrips(const ProgramState& st, Framebuffer& fb);

// Draws the chart frame (0,0)-(471,349) in colour 14 with the whole screen
// as viewport, then restricts graphics to the chart viewport.
void drawChartFrame(Framebuffer& fb);

// The legend and Q-label images, printed at row 1, column 1 and captured
// with the whole screen as viewport.
void makeLegendImages(ProgramState& st, Framebuffer& fb);

// The one-pixel images and the box marker, captured in the chart viewport.
void makeMarkerImages(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
