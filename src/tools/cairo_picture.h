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

// A colour of the pictures, 0..1 a channel.
struct PlotColour {
  double r, g, b;
};
inline void setColour(cairo_t* cr, PlotColour c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}
// The colours every plot shares: text and frames, the response curve, the
// SWR limit.
inline constexpr PlotColour kInk{0.10, 0.10, 0.10}, kCurve{0.05, 0.20, 0.60}, kLimit{0.80, 0.10, 0.10};

// Text at (x, y), its baseline at y; alignX 0 puts its left end at x, 0.5
// its middle, 1 its right end.
void drawText(cairo_t* cr, double x, double y, const std::string& s, double alignX, double size = 11);

// Starts a plot's page: a white ground, the sans-serif face, and the title
// centred on the page's `width` with its baseline at `titleY`.
void beginPlotPage(cairo_t* cr, double width, double titleY, const std::string& title);

// Draws a page of width x height (points for SVG and PDF, pixels for PNG)
// with `draw` into `bytes` in `format`; false with `error` set (Cairo's
// reason) when it cannot be made.
bool drawCairoPicture(PlotFormat format, double width, double height,
                      const std::function<void(cairo_t*)>& draw, std::string& bytes, std::string& error);

// Draws a page of width x height (points for SVG and PDF, pixels for PNG)
// with `draw` and writes it to `path`; false with `error` set when it
// cannot be made or written.
bool writeCairoPicture(const std::string& path, double width, double height,
                       const std::function<void(cairo_t*)>& draw, std::string& error);

}  // namespace vtr
