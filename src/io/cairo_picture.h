// A picture drawn with Cairo and written as PNG, SVG or PDF by the file's
// extension: made in memory and then written whole under the name, so a
// picture that fails half-way leaves no partial file.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace vtr {

enum class PlotFormat { Png, Svg, Pdf };

// The format named by the file's extension (.png, .svg, .pdf, in any case);
// false for any other.
bool plotFormatOf(const std::string& path, PlotFormat& format);

// Draws a page of width x height (points for SVG and PDF, pixels for PNG)
// with `draw` and writes it to `path`; false with `error` set when it
// cannot be made or written.
bool writeCairoPicture(const std::string& path, double width, double height,
                       const std::function<void(cairo_t*)>& draw, std::string& error);

}  // namespace vtr
