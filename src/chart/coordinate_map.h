// The two mappings between a reflection coefficient and a chart pixel.
// Chart coordinates are relative to the chart viewport's corner (chart point
// (x, y) is screen pixel (x + 1, y + 1)); the chart centre is (234, 173),
// with 232 pixels per unit of Re(gamma) and 172 per unit of Im(gamma),
// Im(gamma) growing upwards.
#pragma once

#include <optional>

#include "core/state_types.h"
#include "state/screen_layout.h"

namespace vtr {

// Chart position as computed, before any rounding to a pixel.
struct ChartPoint {
  double x, y;
};

inline constexpr double kChartScaleX = 232;
inline constexpr double kChartScaleY = 172;

// x = 232 Re + 234, y = -172 Im + 173 (unrounded).
inline ChartPoint gammaToChart(double re, double im) {
  return ChartPoint{kChartScaleX * re + kChartCentreX, -kChartScaleY * im + kChartCentreY};
}

// u = (x - 234) / 232, v = (173 - y) / 172.
inline Complex chartToGamma(double x, double y) {
  return Complex{(x - kChartCentreX) / kChartScaleX, (kChartCentreY - y) / kChartScaleY};
}

// A whole chart pixel: both coordinates rounded to nearest, ties to even.
struct ChartPixel {
  int x, y;
};

// The pixel that (x, y) falls on, or nothing when a coordinate is not finite
// or so far off that no pixel of the display could be meant.
std::optional<ChartPixel> chartPixel(double x, double y);

}  // namespace vtr
