// Writes the screen as a PNG: 640 x 350, one image pixel per screen pixel,
// each pixel in the display colour its attribute has in the current palette.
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

}  // namespace vtr
