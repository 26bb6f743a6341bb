// The standard series of preferred component values (IEC 60063): E6, E12,
// E24 and E96, one decade each, and the rounding of a value to the nearest
// member of a series.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "rf/element_formulas.h"

namespace vtr {

enum class ESeries { E6, E12, E24, E96 };

// The series by its name "E6", "E12", "E24" or "E96" (upper or lower case e).
std::optional<ESeries> eSeriesByName(std::string_view name);
std::string_view eSeriesName(ESeries s);

// The members of one decade, 1.0 <= m < 10, ascending.
std::span<const double> eSeriesDecade(ESeries s);

// The member of the series nearest to v > 0 by ratio (the series are
// geometric, so the boundary between two neighbours is their geometric
// mean): m * 10^k. A value that is not finite or not above 0 gives nullopt.
std::optional<double> roundToESeries(double v, ESeries s);

// The member of the series `steps` places away from the member m (a value
// roundToESeries gives): +1 the next larger, -1 the next smaller.
std::optional<double> eSeriesStep(double m, ESeries s, int steps);

// The members just below and just above v > 0 (both the same where v is one).
std::optional<std::pair<double, double>> eSeriesBracket(double v, ESeries s);

// Whether the value of `e` is one an E series rounds (the kind's row says:
// inductances and capacitances).
bool roundedToSeries(const ElementValues& e);

// The chain with every inductance and capacitance rounded to the nearest
// member of the series; lines and transformers stay.

std::vector<ElementValues> roundChainToESeries(const std::vector<ElementValues>& chain, ESeries s);

}  // namespace vtr
