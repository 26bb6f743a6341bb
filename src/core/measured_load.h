// A measured load as a Touchstone file gives it: the reflection coefficient
// at every frequency of the file, referred to the file's reference
// impedance. Held whole (an analyser sweep of 100 001 points included) and
// shared, never copied, by the program state, the chain model and the tools.
#pragma once

#include <vector>

#include "core/state_types.h"

namespace vtr {

struct MeasuredPoint {
  double fMhz = 0;
  Complex gamma{};  // at referenceOhm, |gamma| <= 1
};

struct MeasuredLoad {
  std::vector<MeasuredPoint> points;  // frequencies rising strictly
  double referenceOhm = 50;
  double lowMhz() const { return points.empty() ? 0 : points.front().fMhz; }
  double highMhz() const { return points.empty() ? 0 : points.back().fMhz; }
  bool covers(double fMhz) const { return !points.empty() && fMhz >= lowMhz() && fMhz <= highMhz(); }
};

}  // namespace vtr
