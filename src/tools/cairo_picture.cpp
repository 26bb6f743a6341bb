// Cairo pictures in memory, written whole.
#include "tools/cairo_picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <memory>

#include "core/atomic_file.h"

namespace vtr {

namespace {

// A dot before the last slash belongs to a directory: in "out.d/plot" the dot is at 3 and the
// slash at 5, so the result is empty. Letters are lowered by ASCII range, independent of the
// locale.
std::string lowerExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

}  // namespace

// On false, `format` is left as the caller set it.
bool plotFormatOf(const std::string& path, PlotFormat& format) {
  const std::string ext = lowerExtension(path);
  if (ext == "png") format = PlotFormat::Png;
  else if (ext == "svg") format = PlotFormat::Svg;
  else if (ext == "pdf") format = PlotFormat::Pdf;
  else return false;
  return true;
}

namespace {

// Cairo's output collected in memory, so the file is written in one piece.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  // The closure is the `bytes` string of drawCairoPicture, which must outlive the surface's last
  // write.
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// y is the baseline. alignX 0, 0.5 or 1 puts the left edge, middle or right edge of the ink at x;
// subtracting the bearing makes this exact. With x = 100, width 40, bearing 2 and alignX 0.5 the
// pen starts at 78 and the ink covers 80 to 120.
void drawText(cairo_t* cr, double x, double y, const std::string& s, double alignX, double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, x - alignX * e.width - e.x_bearing, y);
  cairo_show_text(cr, s.c_str());
}

// The font face and the ink colour stay set in `cr` afterwards, so later drawText calls inherit
// them.
void beginPlotPage(cairo_t* cr, double width, double titleY, const std::string& title) {
  setColour(cr, PlotColour{1, 1, 1});
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  setColour(cr, kInk);
  drawText(cr, width / 2, titleY, title, 0.5, 14);
}

bool drawCairoPicture(PlotFormat format, double width, double height,
                      const std::function<void(cairo_t*)>& draw, std::string& bytes, std::string& error) {
  bytes.clear();
  cairo_surface_t* surface = nullptr;
  if (format == PlotFormat::Png) {
    surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
  } else if (format == PlotFormat::Svg) {
    surface = cairo_svg_surface_create_for_stream(appendToString, &bytes, width, height);
  } else {
    surface = cairo_pdf_surface_create_for_stream(appendToString, &bytes, width, height);
  }
  // Frees the surface on every return below. Cairo's create functions return an error surface
  // rather than null, so the status can be asked at once.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owned(surface, &cairo_surface_destroy);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_surface_status(surface));
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  // A Cairo context keeps its first error, so one check after `draw` covers all its calls; it must
  // be read before the context is destroyed.
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_status_t status = drawn;
  if (status == CAIRO_STATUS_SUCCESS && format == PlotFormat::Png)
    status = cairo_surface_write_to_png_stream(surface, appendToString, &bytes);
  // SVG and PDF may deliver their remaining output only here, so `bytes` is complete only after
  // this call, and the surface status is asked again for errors met while finishing.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool writeCairoPicture(const std::string& path, double width, double height,
                       const std::function<void(cairo_t*)>& draw, std::string& error) {
  PlotFormat format{};
  if (!plotFormatOf(path, format)) {
    error = path + ": a plot is .png, .svg or .pdf";
    return false;
  }
  // The picture is made in memory and then replaces the file whole: a plot
  // that fails half-way leaves no partial file under the name.
  std::string bytes, reason;
  // The || stops at a failed drawing, so the file is not touched then, and `reason` comes from the
  // step that failed.
  if (!drawCairoPicture(format, width, height, draw, bytes, reason) ||
      !writeFileAtomically(path, bytes, reason)) {
    error = path + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace vtr
