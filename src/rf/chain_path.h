// The path of a chain at one frequency as the chart draws it: the start
// point, then every sample of each element's arc, from the load to the
// input, run through the same sample loops as the evaluation (so each
// arc's last sample is that element's node, bit for bit).
#pragma once

#include <vector>

#include "rf/chain_response.h"

namespace vtr {

struct ChainPath {
  Complex start{};                         // node 0, the start point at the frequency
  std::vector<std::vector<Complex>> arcs;  // one per evaluated element, element 1 first
};

// The path at f0Mhz with the model's points per arc.
ChainPath chainPath(const ChainModel& m, double f0Mhz);

}  // namespace vtr
