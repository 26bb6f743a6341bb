// A measured load as a Touchstone file gives it: the reflection coefficient
// at every frequency of the file, referred to the file's reference
// impedance. Held whole (an analyser sweep of 100 001 points included) and
// shared, never copied, by the program state, the chain model and the tools.
#pragma once

#include <cstddef>
#include <vector>

#include "core/state_types.h"

namespace vtr {

// How the frequencies asked of a measured load lie against its data:
// all inside, some outside (where the end point is held), none inside.
enum class DataReach { Inside, Partly, Outside };

// Two sets of frequencies asked together (f0 and a band).
inline DataReach joinedReach(DataReach a, DataReach b) { return a == b ? a : DataReach::Partly; }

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
  // Every frequency from lowMhz to highMhz.
  DataReach reachOfBand(double lowMhz, double highMhz) const {
    if (covers(lowMhz) && covers(highMhz)) return DataReach::Inside;
    if (points.empty() || !(highMhz >= this->lowMhz() && lowMhz <= this->highMhz()))
      return DataReach::Outside;
    return DataReach::Partly;
  }
  // The n frequencies of a list.
  DataReach reachOf(const double* fMhz, std::size_t n) const {
    std::size_t inside = 0;
    for (std::size_t i = 0; i < n; ++i) inside += covers(fMhz[i]) ? 1 : 0;
    return inside == n ? DataReach::Inside : inside == 0 ? DataReach::Outside : DataReach::Partly;
  }
};

}  // namespace vtr
