// Response plot with Cairo: one drawing routine for every surface type.
#include "tools/response_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/c_number_text.h"
#include "tools/cairo_picture.h"

namespace vtr {

namespace {

// Page size in points (PDF, SVG) or pixels (PNG).
constexpr double kWidth = 900, kHeight = 620;
// Margins around the two stacked panels, with kGap between them. They leave each panel 900 - 70 -
// 30 = 800 wide and (620 - 50 - 50 - 50) / 2 = 235 high.
constexpr double kLeft = 70, kRight = 30, kTop = 50, kGap = 50, kBottom = 50;
// Highest SWR and return loss the panels show; larger values run off the top.
constexpr double kSwrCeiling = 10, kRlCeiling = 60;

constexpr PlotColour kBandFill{0.80, 0.93, 0.80}, kSpreadFill{0.70, 0.78, 0.95}, kGrid{0.85, 0.85, 0.85};

// A tick step of 1, 2 or 5 times a power of ten giving about `count` ticks.
double niceStep(double span, int count) {
  // Written as a negation so that a NaN span also ends here, along with zero and negative ones,
  // before the logarithm.
  if (!(span > 0)) return 1;
  const double raw = span / count;
  // The power of ten at or below the raw step. A span of 30 with count 8 gives raw 3.75 and p = 1,
  // so 1 and 2 are too small and the step is 5.
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) return m * p;
  return 10 * p;
}

std::string numberText(double v, double step) {
  // Just enough decimals to tell neighbouring ticks apart: a step of 0.05 has -log10 of about 1.3,
  // rounded up to 2 decimals. Steps of 1 and more need none.
  const int decimals = step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step))));
  return fixedText(v, decimals);
}

// One panel: a value range mapped onto a rectangle of the page.
struct Panel {
  double x0, y0, w, h;  // page rectangle
  // f1 must differ from f0, and v1 from v0, since x() and y() divide by the differences. draw()
  // sees to both before it builds a panel.
  double f0, f1;        // frequency range (MHz)
  double unit = 1;      // MHz per unit of the axis labels
  double v0, v1;        // value range, v0 at the bottom
  double x(double f) const { return x0 + (f - f0) / (f1 - f0) * w; }
  // Page y grows downwards, so the value is subtracted from the bottom edge. Values outside the
  // range are held at the nearer edge: with v0 = 0 and v1 = 20, a value of 35 lands on y0. x() has
  // no such clamp.
  double y(double v) const {
    const double c = std::clamp(v, v0, v1);
    return y0 + h - (c - v0) / (v1 - v0) * h;
  }
};

void drawAxes(cairo_t* cr, const Panel& p, const std::string& label) {
  cairo_set_line_width(cr, 0.6);
  // Ticks in the axis unit: u = f / unit.
  const double u0 = p.f0 / p.unit, u1 = p.f1 / p.unit;
  const double fs = niceStep(u1 - u0, 8);
  // Starts at the first multiple of the step inside the panel. The small allowance keeps the last
  // tick when repeated adding has pushed u slightly past u1.
  for (double u = std::ceil(u0 / fs) * fs; u <= u1 + fs * 1e-9; u += fs) {
    const double f = u * p.unit;
    setColour(cr, kGrid);
    cairo_move_to(cr, p.x(f), p.y0);
    cairo_line_to(cr, p.x(f), p.y0 + p.h);
    cairo_stroke(cr);
    setColour(cr, kInk);
    drawText(cr, p.x(f), p.y0 + p.h + 15, numberText(u, fs), 0.5);
  }
  const double vs = niceStep(p.v1 - p.v0, 6);
  for (double v = std::ceil(p.v0 / vs) * vs; v <= p.v1 + vs * 1e-9; v += vs) {
    setColour(cr, kGrid);
    cairo_move_to(cr, p.x0, p.y(v));
    cairo_line_to(cr, p.x0 + p.w, p.y(v));
    cairo_stroke(cr);
    setColour(cr, kInk);
    drawText(cr, p.x0 - 6, p.y(v) + 4, numberText(v, vs), 1);
  }
  // The frame comes after the grid, so its ink covers grid lines that fall on the border.
  setColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, p.x0, p.y0, p.w, p.h);
  cairo_stroke(cr);
  drawText(cr, p.x0, p.y0 - 8, label, 0, 12);
}

// A filled area between two curves (lower and upper value per frequency).
void fillBetween(cairo_t* cr, const Panel& p, const std::vector<double>& f, const std::vector<double>& a,
                 const std::vector<double>& b, PlotColour colour) {
  // Without a tolerance run the spread vectors are empty, and this check then leaves the area out.
  if (f.empty() || a.size() != f.size() || b.size() != f.size()) return;
  cairo_move_to(cr, p.x(f[0]), p.y(a[0]));
  for (std::size_t i = 1; i < f.size(); ++i) cairo_line_to(cr, p.x(f[i]), p.y(a[i]));
  // Back along the other curve to close the outline. The test comes before the decrement, so the
  // unsigned index reaches 0 without wrapping.
  for (std::size_t i = f.size(); i-- > 0;) cairo_line_to(cr, p.x(f[i]), p.y(b[i]));
  cairo_close_path(cr);
  setColour(cr, colour);
  cairo_fill(cr);
}

// Needs at least as many values in v as there are frequencies in f; only an empty f is checked.
void curve(cairo_t* cr, const Panel& p, const std::vector<double>& f, const std::vector<double>& v) {
  if (f.empty()) return;
  cairo_move_to(cr, p.x(f[0]), p.y(v[0]));
  for (std::size_t i = 1; i < f.size(); ++i) cairo_line_to(cr, p.x(f[i]), p.y(v[i]));
  setColour(cr, kCurve);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The legend in the return-loss panel's upper right corner: the nominal
// curve, the band within the limit and, for a tolerance run, the spread.
void legend(cairo_t* cr, const Panel& p, const ResponsePlot& plot) {
  const std::string within = "SWR <= " + generalText(plot.swrLimit);
  struct Entry {
    PlotColour colour;
    bool line;
    std::string label;
  };
  std::vector<Entry> entries{{kCurve, true, "nominal"}, {kBandFill, false, within}};
  if (!plot.worstRl.empty())
    entries.push_back({kSpreadFill, false, plot.spreadLabel.empty() ? "spread" : plot.spreadLabel});
  constexpr double kRow = 16, kSwatch = 18, kPad = 6;
  double width = 0;
  // The labels are measured at the size they are drawn with below, otherwise the box would not fit
  // them.
  cairo_set_font_size(cr, 10);
  for (const Entry& e : entries) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, e.label.c_str(), &ext);
    width = std::max(width, ext.x_advance);
  }
  // Three pads across: before the swatch, between swatch and text, and after the text. Two entries
  // give a height of 12 + 32 = 44, three give 60.
  const double w = kPad * 3 + kSwatch + width, h = kPad * 2 + kRow * static_cast<double>(entries.size());
  const double x = p.x0 + p.w - w - 6, y = p.y0 + 6;
  setColour(cr, PlotColour{1, 1, 1});
  cairo_rectangle(cr, x, y, w, h);
  // Keeps the path after filling, so the stroke below outlines the same rectangle.
  cairo_fill_preserve(cr);
  setColour(cr, kGrid);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double cy = y + kPad + kRow * (static_cast<double>(i) + 0.5);
    setColour(cr, entries[i].colour);
    if (entries[i].line) {
      cairo_set_line_width(cr, 1.5);
      cairo_move_to(cr, x + kPad, cy);
      cairo_line_to(cr, x + kPad + kSwatch, cy);
      cairo_stroke(cr);
    } else {
      cairo_rectangle(cr, x + kPad, cy - 5, kSwatch, 10);
      cairo_fill(cr);
    }
    setColour(cr, kInk);
    drawText(cr, x + kPad * 2 + kSwatch, cy + 4, entries[i].label, 0, 10);
  }
}

// Paints from back to front: band and spread areas, axes, limit line, curves, band edges, legend.
// Later steps cover earlier ones, so moving a fill after the axes would hide the grid. An empty
// sweep still gets the page begun with its title.
void draw(cairo_t* cr, const ResponsePlot& plot) {
  beginPlotPage(cr, kWidth, 24, plot.title);

  const std::vector<double>& f = plot.fMhz;
  if (f.empty()) return;
  // A sweep of a single frequency is given a span of 1 MHz, so that the panels never divide by
  // zero.
  const double f0 = f.front(), f1 = f.back() > f.front() ? f.back() : f.front() + 1;
  // Infinite and NaN values are skipped and the others cut to the ceiling, so one extreme point
  // can't flatten the rest of the curve.
  const auto finiteMax = [](const std::vector<double>& v, double ceiling) {
    double m = 0;
    for (double x : v)
      if (std::isfinite(x)) m = std::max(m, std::min(x, ceiling));
    return m;
  };
  double rlTop = std::max(finiteMax(plot.returnLossDb, kRlCeiling), finiteMax(plot.bestRl, kRlCeiling));
  // Rounded up to a multiple of 5 and at least 10: a peak of 23.4 dB gives a top of 25.
  rlTop = std::max(10.0, std::ceil(rlTop / 5) * 5);
  double swrTop = std::max(
      {finiteMax(plot.swr, kSwrCeiling), finiteMax(plot.worstSwr, kSwrCeiling), plot.swrLimit * 1.5});
  // A whole number from 2 to 10, unless the limit needs more room. A limit of 2 with a highest SWR
  // of 3.2 gives 4; a limit of 8 gives 12, so the limit line stays inside the panel.
  swrTop = std::min(std::max(2.0, std::ceil(swrTop)), std::max(kSwrCeiling, std::ceil(plot.swrLimit * 1.5)));
  const double pw = kWidth - kLeft - kRight;
  const double ph = (kHeight - kTop - kGap - kBottom) / 2;
  const FrequencyUnit unit = frequencyUnitFor(f1);
  const Panel rlPanel{kLeft, kTop, pw, ph, f0, f1, unit.mhzPerUnit, 0, rlTop};
  const Panel swrPanel{kLeft, kTop + ph + kGap, pw, ph, f0, f1, unit.mhzPerUnit, 1, swrTop};

  // The band within the SWR limit, in both panels.
  const std::vector<Band> bands = bandsWithin(f, plot.swr, plot.swrLimit);
  for (const Panel* p : {&rlPanel, &swrPanel}) {
    for (const Band& b : bands) {
      setColour(cr, kBandFill);
      // At least one unit wide, so a band of a single frequency point remains visible.
      cairo_rectangle(cr, p->x(b.lowMhz), p->y0, std::max(1.0, p->x(b.highMhz) - p->x(b.lowMhz)), p->h);
      cairo_fill(cr);
    }
  }
  // The spread of the copies.
  fillBetween(cr, rlPanel, f, plot.worstRl, plot.bestRl, kSpreadFill);
  fillBetween(cr, swrPanel, f, plot.bestSwr, plot.worstSwr, kSpreadFill);

  drawAxes(cr, rlPanel, "Return loss (dB)");
  drawAxes(cr, swrPanel, "SWR");
  setColour(cr, kInk);
  drawText(cr, kLeft + pw / 2, kHeight - 12, std::string("Frequency (") + unit.name + ")", 0.5, 12);

  // The SWR limit.
  setColour(cr, kLimit);
  cairo_set_line_width(cr, 1);
  const double dash[] = {6, 4};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, swrPanel.x0, swrPanel.y(plot.swrLimit));
  cairo_line_to(cr, swrPanel.x0 + pw, swrPanel.y(plot.swrLimit));
  cairo_stroke(cr);
  // Back to solid lines; the dash pattern would otherwise carry over to the curves, band edges and
  // legend.
  cairo_set_dash(cr, nullptr, 0, 0);
  const std::string limitText = "SWR " + generalText(plot.swrLimit);
  drawText(cr, swrPanel.x0 + pw - 4, swrPanel.y(plot.swrLimit) - 4, limitText, 1, 10);

  // The curves, clipped to their panels.
  for (const auto& [panel, values] :
       {std::pair{&rlPanel, &plot.returnLossDb}, std::pair{&swrPanel, &plot.swr}}) {
    // Clipping can only shrink the current region, so each panel's clip is undone by the restore
    // before the next panel sets its own.
    cairo_save(cr);
    cairo_rectangle(cr, panel->x0, panel->y0, panel->w, panel->h);
    cairo_clip(cr);
    curve(cr, *panel, f, *values);
    cairo_restore(cr);
  }

  // The band edges, labelled in the SWR panel.
  cairo_set_line_width(cr, 1);
  for (const Band& b : bands) {
    for (const double edge : {b.lowMhz, b.highMhz}) {
      if (edge <= f0 || edge >= f.back()) continue;  // the band runs past the sweep
      setColour(cr, kLimit);
      for (const Panel* p : {&rlPanel, &swrPanel}) {
        cairo_move_to(cr, p->x(edge), p->y0);
        cairo_line_to(cr, p->x(edge), p->y0 + p->h);
        cairo_stroke(cr);
      }
      // In the unit of the axis: an edge at 1296 MHz on a GHz axis is divided to 1.296.
      const std::string label = generalText(edge / unit.mhzPerUnit) + " " + unit.name;
      setColour(cr, kInk);
      drawText(cr, swrPanel.x(edge), swrPanel.y0 + 14, label, edge == b.lowMhz ? 1.05 : -0.05, 10);
    }
  }
  // Drawn last, so its white box covers whatever runs through that corner.
  legend(cr, rlPanel, plot);
}

}  // namespace

// The unit follows the top of the sweep, so one reaching 0.5 MHz is labelled in kHz, up to 500.
FrequencyUnit frequencyUnitFor(double highestMhz) {
  if (highestMhz >= 1000) return {"GHz", 1000};
  if (highestMhz >= 1) return {"MHz", 1};
  if (highestMhz >= 1E-3) return {"kHz", 1E-3};
  return {"Hz", 1E-6};
}

// Finds each run of neighbouring points within the limit and moves its ends outwards to the
// interpolated crossings. If the lengths differ, the surplus entries of the longer vector are
// ignored.
std::vector<Band> bandsWithin(const std::vector<double>& fMhz, const std::vector<double>& swr, double limit) {
  std::vector<Band> bands;
  const std::size_t n = std::min(fMhz.size(), swr.size());
  // False for NaN, so such a point ends a band.
  const auto within = [&](std::size_t i) { return swr[i] <= limit; };
  // Where the SWR crosses the limit between points i-1 and i.
  const auto crossing = [&](std::size_t i) {
    const double a = swr[i - 1], b = swr[i];
    // No interpolation is possible here, so the edge falls on whichever of the two points is
    // within the limit.
    if (!std::isfinite(a) || !std::isfinite(b) || a == b) return within(i) ? fMhz[i] : fMhz[i - 1];
    // With limit 2, an SWR of 3 at 14.0 MHz and 1 at 14.2 MHz, t is (2 - 3) / (1 - 3) = 0.5 and
    // the edge lies at 14.1 MHz.
    const double t = std::clamp((limit - a) / (b - a), 0.0, 1.0);
    return fMhz[i - 1] + t * (fMhz[i] - fMhz[i - 1]);
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (!within(i)) continue;
    Band b{i == 0 ? fMhz[0] : crossing(i), fMhz[i]};
    while (i + 1 < n && within(i + 1)) ++i;
    // i is now the last point of the run. A run that reaches the end of the data has no crossing
    // and ends at the last frequency.
    b.highMhz = i + 1 < n ? crossing(i + 1) : fMhz[i];
    bands.push_back(b);
  }
  return bands;
}

bool writeResponsePlot(const ResponsePlot& plot, const std::string& path, std::string& error) {
  return writeCairoPicture(
      path, kWidth, kHeight, [&](cairo_t* cr) { draw(cr, plot); }, error);
}

// Uses the same draw() and page size as writeResponsePlot, so a change to the picture reaches both
// the file and the bytes.
bool responsePlotBytes(const ResponsePlot& plot, PlotFormat format, std::string& bytes, std::string& error) {
  return drawCairoPicture(
      format, kWidth, kHeight, [&](cairo_t* cr) { draw(cr, plot); }, bytes, error);
}

}  // namespace vtr
