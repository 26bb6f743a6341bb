// Smith chart of a response over a band: the input reflection coefficient
// as a curve on the impedance grid (and the admittance grid when asked),
// labelled with its frequency at the band's ends and at f0, the circle of
// the SWR limit, and for a tolerance run the copies' points as a cloud.
// The chart is a circle on every output: one scale for both axes.
#pragma once

#include <string>
#include <vector>

#include "core/state_types.h"
#include "tools/cairo_picture.h"

namespace vtr {

struct SmithPlot {
  std::string title;
  std::vector<double> fMhz;    // rising
  std::vector<Complex> gamma;  // nominal, one per frequency
  double f0Mhz = 0;            // labelled where it lies within the band
  Complex gammaAtF0{};
  double swrLimit = 2;
  bool admittanceGrid = false;  // the Y grid over the Z grid
  std::vector<Complex> cloud;   // the tolerance copies' points
  // The chain's path at f0, from the start point (the load) through each
  // element's arc to the input; no path when `pathArcs` is empty.
  Complex pathStart{};
  std::vector<std::vector<Complex>> pathArcs;
  // The schematic drawn below the chart, the parts from the input (the
  // generator's side) to the load; no strip when empty.
  struct Part {
    bool shunt = false;  // to ground, or in the line
    std::string label;   // "L 87.5 nH" ...
  };
  std::vector<Part> schematic;
  std::string loadLabel;  // the load's text at the strip's end
};

// Page and chart geometry, shared with the tests that check the picture:
// the unit circle has radius kSmithRadius around (kSmithCentreX, kSmithCentreY).
inline constexpr double kSmithWidth = 720, kSmithHeight = 780;
inline constexpr double kSmithCentreX = 360, kSmithCentreY = 420, kSmithRadius = 320;

// The page's height: the chart's, and the schematic strip's when there is one.
inline constexpr double kSchematicHeight = 170;
double smithPlotHeight(const SmithPlot& plot);

// Writes the chart to `path` (.png, .svg or .pdf); false with `error` set
// when it cannot be written.
bool writeSmithPlot(const SmithPlot& plot, const std::string& path, std::string& error);
// The chart's bytes in `format`; false with `error` set when it cannot be drawn.
bool smithPlotBytes(const SmithPlot& plot, PlotFormat format, std::string& bytes, std::string& error);

}  // namespace vtr
