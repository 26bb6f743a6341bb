// Writes the screen as a PNG: by default 640 x 350, one image pixel per
// screen pixel, each pixel in the display colour its attribute has in the
// current palette; a layout picks a rectangle of the screen and scales it to
// another size (a 4:3 picture, an icon). The headless driver's pictures and
// the window program's screenshots both come from here, so the same screen
// gives the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace vtr {

// The screen as RGB bytes, row by row (640 * 350 * 3), in the colours of
// the current palette.
std::vector<std::uint8_t> screenRgb(const Framebuffer& fb);

// Writes the screen to `path` as an 8-bit RGB PNG; on failure returns false
// and sets `error` (when given).
bool writePng(const Framebuffer& fb, const std::string& path, std::string* error = nullptr);

// What a PNG shows: the screen rectangle (x, y, width, height), scaled to
// outWidth x outHeight; an output side of 0 keeps the rectangle's own size.
// A side made larger repeats pixels (nearest neighbour: sharp blocks); a side
// made smaller averages the pixels each image pixel covers.
struct PngLayout {
  int x = 0, y = 0, width = kScreenWidth, height = kScreenHeight;
  int outWidth = 0, outHeight = 0;
};
inline constexpr int kMaxPngSide = 4096;

// True when the rectangle lies inside the screen and each output side is 0
// or 1..kMaxPngSide.
bool isValidLayout(const PngLayout& layout);

// The image of a layout as RGB bytes, row by row; empty for an invalid layout.
// `outWidth`/`outHeight` receive its size.
std::vector<std::uint8_t> layoutRgb(const Framebuffer& fb, const PngLayout& layout, int& outWidth,
                                    int& outHeight);

// Writes the image of a layout; an invalid layout is reported as an error.
bool writePng(const Framebuffer& fb, const std::string& path, const PngLayout& layout,
              std::string* error = nullptr);

// Screenshots: dir/screen-NNNN.png, NNNN one above the highest number
// already there (0001 in an empty directory; the lowest free number once 9999
// is taken). The picture is written whole first and then given the first
// free number by the file writer (core/atomic_file.h), so an existing
// picture is never overwritten, even by another program writing at the
// same moment, and no name shows a partial picture.
// Returns the path written, or an empty string with `error` set (when given).
std::string writeNewScreenshot(const Framebuffer& fb, const std::string& dir, std::string* error = nullptr);

}  // namespace vtr
