// Exclusive-or drawing primitives in chart coordinates.
#include "chart/xor_primitives.h"

#include "chart/coordinate_map.h"

namespace vtr {

// Since x and y are rounded the same way on every call, repeating a call with the same unrounded
// position and mask hits the same pixel and restores it.
void xorPixel(Framebuffer& fb, double x, double y, int mask) {
  const auto p = chartPixel(x, y);
  if (!p) return;
  // The framebuffer skips screen positions outside 640 x 350.
  fb.xorScreenPixel(p->x + kChartLeft, p->y + kChartTop, mask);
}

void xorBoxMarker(Framebuffer& fb, double x, double y) {
  const auto p = chartPixel(x, y);
  if (!p) return;
  const int x0 = p->x - 1, y0 = p->y - 1;
  // All or nothing: centre x = 468 gives columns 467..469 and is drawn, 469 would need column 470
  // and is refused.
  if (x0 < 0 || y0 < 0 || x0 + 2 >= kChartWidth || y0 + 2 >= kChartHeight) return;
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx)
      if (dx != 1 || dy != 1) fb.xorScreenPixel(x0 + dx + kChartLeft, y0 + dy + kChartTop, 12);
}

// The column pairs sum to 469, which is odd, so the left and right points never coincide and
// cancel each other.
void xorQuadPixels(Framebuffer& fb, int c, int r) {
  fb.xorScreenPixel(c, r + 1, 8);
  fb.xorScreenPixel(c, 347 - r, 8);
  fb.xorScreenPixel(469 - c, r + 1, 8);
  fb.xorScreenPixel(469 - c, 347 - r, 8);
}

void placeSprite(Framebuffer& fb, const SavedRect& sprite, double x, double y) {
  if (sprite.width <= 0 || sprite.height <= 0) return;
  // The loop below reads width * height entries, so a shorter buffer would be read past its end.
  if (sprite.pixels.size() < static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height))
    return;
  const auto p = chartPixel(x, y);
  if (!p) return;
  if (p->x < 0 || p->y < 0 || p->x + sprite.width > kChartWidth || p->y + sprite.height > kChartHeight)
    return;
  std::size_t i = 0;
  for (int dy = 0; dy < sprite.height; ++dy)
    for (int dx = 0; dx < sprite.width; ++dx) {
      const int v = sprite.pixels[i++];
      // Zero pixels would change nothing under exclusive-or, so they act as transparent.
      if (v != 0) fb.xorScreenPixel(p->x + dx + kChartLeft, p->y + dy + kChartTop, v);
    }
}

}  // namespace vtr
