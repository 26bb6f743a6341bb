// Plot of a response over a band: return loss (dB) and SWR against
// frequency in two panels, the band where the SWR stays within a limit
// shaded with its edges labelled, and, for a tolerance run, the spread
// between the best and the worst copy. Drawn with Cairo as PNG, SVG or PDF,
// chosen by the file's extension.
#pragma once

#include <string>
#include <vector>

#include "tools/cairo_picture.h"

namespace vtr {

struct ResponsePlot {
  std::string title;
  std::vector<double> fMhz;          // rising
  std::vector<double> returnLossDb;  // nominal, one per frequency
  std::vector<double> swr;           // nominal; infinite where off the chart
  double swrLimit = 2;
  // Tolerance spread (empty, or one per frequency): the lowest and highest
  // return loss and the highest and lowest SWR over the copies.
  std::vector<double> worstRl, bestRl, worstSwr, bestSwr;
  std::string spreadLabel;  // the legend's words for the spread ("50 copies, best to worst")
};

// The unit a frequency axis over a band up to `highestMhz` is labelled in:
// Hz, kHz, MHz or GHz, the largest that keeps the band's top at 1 or above.
struct FrequencyUnit {
  const char* name;
  double mhzPerUnit;
};
FrequencyUnit frequencyUnitFor(double highestMhz);

// The frequency ranges where the nominal SWR is at most the limit, each
// edge placed by linear interpolation between the points around it.
struct Band {
  double lowMhz, highMhz;
};
std::vector<Band> bandsWithin(const std::vector<double>& fMhz, const std::vector<double>& swr, double limit);

// Writes the plot to `path`; false with `error` set when it cannot be written.
bool writeResponsePlot(const ResponsePlot& plot, const std::string& path, std::string& error);
// The plot's bytes in `format`; false with `error` set when it cannot be drawn.
bool responsePlotBytes(const ResponsePlot& plot, PlotFormat format, std::string& bytes, std::string& error);

}  // namespace vtr
