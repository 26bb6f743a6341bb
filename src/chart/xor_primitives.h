// Exclusive-or drawing on the chart: every overlay (traces, cursor, marks,
// circles, grid layers, legends) is drawn with these and removed by drawing
// it again. The direct toggles (xorPixel, xorBoxMarker, xorQuadPixels) write
// the display without clipping against the chart viewport but never outside
// the 640 x 350 screen; sprite placement is refused when the sprite would not
// fit inside the chart viewport.
#pragma once

#include "core/state_types.h"
#include "platform/framebuffer.h"

namespace vtr {

// The chart viewport in screen coordinates; chart (x, y) is screen (x+1, y+1).
inline constexpr int kChartLeft = 1, kChartTop = 1, kChartRight = 470, kChartBottom = 348;
inline constexpr int kChartWidth = kChartRight - kChartLeft + 1;   // 470
inline constexpr int kChartHeight = kChartBottom - kChartTop + 1;  // 348

// Exclusive-or `mask` into chart pixel (x, y), rounded to nearest (ties to
// even). Points off the screen (or not finite) are skipped.
void xorPixel(Framebuffer& fb, double x, double y, int mask);

// Exclusive-or colour 12 into the eight outline pixels of the 3 x 3 square
// centred on chart (x, y): the start-point marker. Like the sprite it stands
// for, it is not drawn unless the whole square lies inside the chart viewport.
void xorBoxMarker(Framebuffer& fb, double x, double y);

// Exclusive-or mask 8 into screen pixels (c, r+1), (c, 347-r), (469-c, r+1)
// and (469-c, 347-r): one point of a constant-Q curve mirrored into the four
// quadrants (c is a screen column, r a chart row).
void xorQuadPixels(Framebuffer& fb, int c, int r);

// Places `sprite` by exclusive-or with its top-left corner at chart (x, y),
// rounded as for xorPixel. Nothing is drawn when the sprite is empty or would
// reach outside the chart viewport. Independent of the current viewport.
void placeSprite(Framebuffer& fb, const SavedRect& sprite, double x, double y);

}  // namespace vtr
