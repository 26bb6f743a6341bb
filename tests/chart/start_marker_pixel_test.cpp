// The start marker a net file holds is where the chart draws the start point.
#include <gtest/gtest.h>

#include "chart/coordinate_map.h"
#include "rf/net_file_format.h"

namespace vtr {
namespace {

TEST(StartMarkerPixel, IsTheChartsPointOfTheStartPoint) {
  for (const Complex g : {Complex{0, 0}, Complex{1, 0}, Complex{-0.3333333333333333, 0.7071067811865476},
                          Complex{0.9999999, -0.0000001}, Complex{-1e300, 3e-310}}) {
    const ChartPoint chart = gammaToChart(g.re, g.im);
    const std::array<double, 2> file = startMarkerPixel(g);
    EXPECT_EQ(file[0], chart.x) << g.re << " " << g.im;
    EXPECT_EQ(file[1], chart.y) << g.re << " " << g.im;
  }
}

}  // namespace
}  // namespace vtr
