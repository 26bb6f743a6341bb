// Smith chart with Cairo. Page coordinates of Gamma = u + jv:
//   X = cx + R u,  Y = cy - R v   (one scale: the chart stays a circle).
#include "tools/smith_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/c_number_text.h"
#include "tools/cairo_picture.h"
#include "tools/response_plot.h"

namespace vtr {

namespace {

constexpr PlotColour kZGrid{0.55, 0.62, 0.80}, kYGrid{0.85, 0.62, 0.55}, kCloud{0.35, 0.55, 0.95},
    kPath{0.05, 0.50, 0.20};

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

bool finite(Complex g) { return std::isfinite(g.re) && std::isfinite(g.im); }

// The chain's path: each arc a polyline from the previous node, the nodes
// dotted and numbered by their element, the load marked.
void drawPath(cairo_t* cr, const SmithPlot& plot) {
  if (plot.pathArcs.empty() || !finite(plot.pathStart)) return;
  setColour(cr, kPath);
  cairo_set_line_width(cr, 2.5);
  Complex from = plot.pathStart;
  for (const std::vector<Complex>& arc : plot.pathArcs) {
    cairo_move_to(cr, px(from.re), py(from.im));
    for (const Complex& g : arc) {
      if (!finite(g)) continue;
      cairo_line_to(cr, px(g.re), py(g.im));
      from = g;
    }
  }
  cairo_stroke(cr);
  const auto dot = [&](Complex g, const std::string& text) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, px(g.re), py(g.im), 4, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    drawText(cr, px(g.re) + 7, py(g.im) + 14, text, 0, 10);
  };
  dot(plot.pathStart, "load");
  for (std::size_t k = 0; k < plot.pathArcs.size(); ++k) {
    if (!plot.pathArcs[k].empty() && finite(plot.pathArcs[k].back()))
      dot(plot.pathArcs[k].back(), std::to_string(k + 1));
  }
}

// The schematic below the chart, as a ladder: the input at the left, the
// load at the right, parts in the line as boxes on the upper rail and parts
// to ground as boxes between the rails.
void drawSchematic(cairo_t* cr, const SmithPlot& plot) {
  if (plot.schematic.empty()) return;
  const double top = kSmithHeight + 40, bottom = kSmithHeight + kSchematicHeight - 30;
  const double left = 60, right = kSmithWidth - 60;
  const double pitch = (right - left) / static_cast<double>(plot.schematic.size() + 1);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, left, top);
  cairo_line_to(cr, right, top);
  cairo_move_to(cr, left, bottom);
  cairo_line_to(cr, right, bottom);
  cairo_stroke(cr);
  drawText(cr, left - 8, top + 4, "in", 1, 11);
  // The load between the rails at the right end.
  const double boxW = 18, boxH = 36;
  const auto wire = [&](double x) {
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, bottom);
    cairo_stroke(cr);
  };
  const auto box = [&](double x, double y, double w, double h) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x - w / 2, y - h / 2, w, h);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_stroke(cr);
  };
  wire(right);
  box(right, (top + bottom) / 2, boxW, boxH);
  drawText(cr, right, bottom + 18, plot.loadLabel.empty() ? "load" : plot.loadLabel, 1, 10);
  for (std::size_t k = 0; k < plot.schematic.size(); ++k) {
    const SmithPlot::Part& part = plot.schematic[k];
    const double x = left + pitch * static_cast<double>(k + 1);
    if (part.shunt) {
      wire(x);
      box(x, (top + bottom) / 2, boxW, boxH);
      drawText(cr, x + boxW / 2 + 4, (top + bottom) / 2 + 4, part.label, 0, 10);
    } else {
      box(x, top, boxH, boxW / 1.5);
      drawText(cr, x, top - 16, part.label, 0.5, 10);
    }
  }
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
  drawPath(cr, plot);
  cairo_restore(cr);
  drawSchematic(cr, plot);
}

}  // namespace

double smithPlotHeight(const SmithPlot& plot) {
  return kSmithHeight + (plot.schematic.empty() ? 0 : kSchematicHeight);
}

bool writeSmithPlot(const SmithPlot& plot, const std::string& path, std::string& error) {
  return writeCairoPicture(
      path, kSmithWidth, smithPlotHeight(plot), [&](cairo_t* cr) { draw(cr, plot); }, error);
}

bool smithPlotBytes(const SmithPlot& plot, PlotFormat format, std::string& bytes, std::string& error) {
  return drawCairoPicture(
      format, kSmithWidth, smithPlotHeight(plot), [&](cairo_t* cr) { draw(cr, plot); }, bytes, error);
}

}  // namespace vtr
