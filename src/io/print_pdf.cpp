// Drawing the page picture of a printer job with Cairo.
#include "io/print_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "core/atomic_file.h"
#include "platform/cp437_text.h"

namespace vtr {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPageWidth = 8.5, kPageHeight = 11;  // inches
constexpr double kMargin = 0.25;                      // where the print head starts
constexpr double kFontPoints = 12;                    // Courier at 12 pt: 10 characters per inch

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// The picture as a white image with black dots, one image pixel per dot.
Surface pictureImage(const PrintedPage& page) {
  Surface img(cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height));
  if (cairo_surface_status(img.get()) != CAIRO_STATUS_SUCCESS) return img;
  cairo_surface_flush(img.get());
  unsigned char* data = cairo_image_surface_get_data(img.get());
  const int stride = cairo_image_surface_get_stride(img.get());
  for (int y = 0; y < page.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < page.width; ++x) row[x] = page.dot(x, y) ? 0x000000u : 0xFFFFFFu;
  }
  cairo_surface_mark_dirty(img.get());
  return img;
}

}  // namespace

std::string renderPagePdf(const PrintedPage& page, std::string& error) {
  // A page long enough for what was printed (a job this program sends
  // fits on one Letter page).
  double bottom = kPageHeight;
  if (page.dpiY > 0) bottom = std::max(bottom, kMargin + page.topInches + page.height / page.dpiY + kMargin);
  for (const PrintedLine& l : page.lines) bottom = std::max(bottom, kMargin + l.topInches + 0.5);
  bottom = std::min(bottom, 200.0);  // Cairo's PDF pages end at 14400 points

  std::string pdf;
  Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &pdf, kPageWidth * kPointsPerInch,
                                                      bottom * kPointsPerInch));
  Context cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());

  // Text: each line's glyphs stand in its top 1/6 inch, the baseline at
  // four fifths of it.
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  cairo_select_font_face(cr.get(), "Courier", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), kFontPoints);
  for (const PrintedLine& l : page.lines) {
    const std::string utf8 = cp437ToUtf8(l.text, false);
    cairo_move_to(cr.get(), kMargin * kPointsPerInch, (kMargin + l.topInches + 0.8 / 6) * kPointsPerInch);
    cairo_show_text(cr.get(), utf8.c_str());
  }

  if (page.width > 0 && page.height > 0 && page.dpiX > 0 && page.dpiY > 0) {
    Surface img = pictureImage(page);
    if (cairo_surface_status(img.get()) == CAIRO_STATUS_SUCCESS) {
      cairo_save(cr.get());
      cairo_translate(cr.get(), (kMargin + page.leftInches) * kPointsPerInch,
                      (kMargin + page.topInches) * kPointsPerInch);
      cairo_scale(cr.get(), kPointsPerInch / page.dpiX, kPointsPerInch / page.dpiY);
      cairo_set_source_surface(cr.get(), img.get(), 0, 0);
      // Dots stay sharp squares at any zoom.
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
      cairo_paint(cr.get());
      cairo_restore(cr.get());
    }
  }
  cairo_show_page(cr.get());
  const cairo_status_t drawn = cairo_status(cr.get());
  cr.reset();
  cairo_surface_finish(surface.get());
  const cairo_status_t finished = cairo_surface_status(surface.get());
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
    return {};
  }
  return pdf;
}

bool writeJobPdf(std::string_view job, const std::string& path, std::string& error) {
  PrintedPage page;
  if (!decodePrinterJob(job, page, error)) return false;
  const std::string pdf = renderPagePdf(page, error);
  if (pdf.empty()) return false;
  return writeFileAtomically(path, pdf, error);
}

}  // namespace vtr
