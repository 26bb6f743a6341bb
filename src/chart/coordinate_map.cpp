// Rounding of chart positions to pixels.
#include "chart/coordinate_map.h"

#include "core/error_policy.h"

namespace vtr {

std::optional<ChartPixel> chartPixel(double x, double y) {
  // Anything beyond +-100000 is far outside the 640 x 350 display; the bound
  // only keeps the conversion to int defined.
  const auto px = toWhole(x, -100000, 100000);
  const auto py = toWhole(y, -100000, 100000);
  if (!px || !py) return std::nullopt;
  return ChartPixel{*px, *py};
}

}  // namespace vtr
