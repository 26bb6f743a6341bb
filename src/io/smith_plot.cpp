// Smith chart with Cairo. Page coordinates of Gamma = u + jv:
//   X = cx + R u,  Y = cy - R v   (one scale: the chart stays a circle).
#include "io/smith_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/c_number_text.h"
#include "io/cairo_picture.h"
#include "io/response_plot.h"

namespace vtr {

namespace {

constexpr PlotColour kZGrid{0.55, 0.62, 0.80}, kYGrid{0.85, 0.62, 0.55}, kCloud{0.35, 0.55, 0.95};


double px(double u) { return kSmithCentreX + kSmithRadius * u; }
double py(double v) { return kSmithCentreY - kSmithRadius * v; }

void circle(cairo_t* cr, double u, double v, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, px(u), py(v), kSmithRadius * radius, 0, 2 * std::numbers::pi);
}


// Grid values of r (or g) and of |x| (or |b|).
constexpr double kGridValues[] = {0.2, 0.5, 1, 2, 5};

// The impedance grid (mirror = 1) or the admittance grid (mirror = -1):
//   r circle: centre (r/(1+r), 0), radius 1/(1+r);
//   x arc:    centre (1, 1/x), radius 1/|x|; both clipped to the unit disc.
// The admittance grid is the same figure turned by 180 degrees.
void grid(cairo_t* cr, double mirror, PlotColour colour, bool labels) {
  cairo_save(cr);
  circle(cr, 0, 0, 1);
  cairo_clip(cr);
  setColour(cr, colour);
  cairo_set_line_width(cr, 0.7);
  for (double r : kGridValues) {
    circle(cr, mirror * r / (1 + r), 0, 1 / (1 + r));
    cairo_stroke(cr);
  }
  for (double x : kGridValues) {
    for (double sign : {1.0, -1.0}) {
      circle(cr, mirror, sign / x, 1 / x);
      cairo_stroke(cr);
    }
  }
  cairo_move_to(cr, px(-1), py(0));
  cairo_line_to(cr, px(1), py(0));
  cairo_stroke(cr);
  cairo_restore(cr);
  if (!labels) return;
  setColour(cr, kInk);
  for (double r : kGridValues) {
    const std::string buf = generalText(r);
    // where the r circle meets the real axis on its left: u = (r - 1)/(r + 1)
    drawText(cr, px((r - 1) / (r + 1)) + 2, py(0) - 3, buf, 0, 9);
  }
  for (double x : kGridValues) {
    // where the x arc meets the rim: Gamma = (jx - 1)/(jx + 1)
    const double d = 1 + x * x;
    const double u = (x * x - 1) / d, v = 2 * x / d;
    for (double sign : {1.0, -1.0}) {
      const std::string buf = (sign > 0 ? "+j" : "-j") + generalText(x);
      drawText(cr, px(u * 1.04), py(sign * v * 1.04) + 4, buf, u < -0.1 ? 1 : (u > 0.1 ? 0 : 0.5), 9);
    }
  }
}

// A marked point with its frequency beside it.
void mark(cairo_t* cr, Complex g, double fMhz, const FrequencyUnit& unit, const char* what) {
  setColour(cr, kInk);
  cairo_new_sub_path(cr);
  cairo_arc(cr, px(g.re), py(g.im), 3.5, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  const std::string buf = what + generalText(fMhz / unit.mhzPerUnit) + " " + unit.name;
  drawText(cr, px(g.re) + 6, py(g.im) - 6, buf, g.re > 0.3 ? 1.05 : 0, 10);
}

void draw(cairo_t* cr, const SmithPlot& plot) {
  beginPlotPage(cr, kSmithWidth, 28, plot.title);

  if (plot.admittanceGrid) grid(cr, -1, kYGrid, false);
  grid(cr, 1, kZGrid, true);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  circle(cr, 0, 0, 1);
  cairo_stroke(cr);

  // The SWR limit: |Gamma| = (S - 1)/(S + 1) around the centre.
  const double limitRadius = (plot.swrLimit - 1) / (plot.swrLimit + 1);
  setColour(cr, kLimit);
  cairo_set_line_width(cr, 1);
  const double dash[] = {6, 4};
  cairo_set_dash(cr, dash, 2, 0);
  circle(cr, 0, 0, limitRadius);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  const std::string limitText = "SWR " + generalText(plot.swrLimit);
  drawText(cr, px(0), py(limitRadius) - 4, limitText, 0.5, 10);

  // Everything else stays on the page even where |Gamma| > 1.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 40, kSmithWidth, kSmithHeight - 40);
  cairo_clip(cr);
  setColour(cr, kCloud, 0.35);
  for (const Complex& g : plot.cloud) {
    if (!std::isfinite(g.re) || !std::isfinite(g.im)) continue;
    cairo_rectangle(cr, px(g.re) - 1, py(g.im) - 1, 2, 2);
  }
  cairo_fill(cr);

  const std::size_t n = std::min(plot.fMhz.size(), plot.gamma.size());
  bool drawing = false;
  for (std::size_t i = 0; i < n; ++i) {
    const Complex g = plot.gamma[i];
    if (!std::isfinite(g.re) || !std::isfinite(g.im)) {
      drawing = false;
      continue;
    }
    if (drawing) cairo_line_to(cr, px(g.re), py(g.im));
    else cairo_move_to(cr, px(g.re), py(g.im));
    drawing = true;
  }
  setColour(cr, kCurve);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  if (n > 0) {
    const FrequencyUnit unit = frequencyUnitFor(plot.fMhz[n - 1]);
    mark(cr, plot.gamma[0], plot.fMhz[0], unit, "");
    mark(cr, plot.gamma[n - 1], plot.fMhz[n - 1], unit, "");
    if (plot.f0Mhz > plot.fMhz[0] && plot.f0Mhz < plot.fMhz[n - 1])
      mark(cr, plot.gammaAtF0, plot.f0Mhz, unit, "f0 ");
  }
  cairo_restore(cr);
}

}  // namespace

bool writeSmithPlot(const SmithPlot& plot, const std::string& path, std::string& error) {
  return writeCairoPicture(path, kSmithWidth, kSmithHeight, [&](cairo_t* cr) { draw(cr, plot); }, error);
}

}  // namespace vtr
