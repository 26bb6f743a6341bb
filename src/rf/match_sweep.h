// The response of a matching network over frequency as the program itself
// evaluates it: |Gamma| at f0, the nodal Q, the SWR <= 2 band around f0 and
// the worst SWR over a band asked for.
#pragma once

#include <optional>

#include "rf/chain_response.h"

namespace vtr {

// SWR of a reflection magnitude; infinite from |Gamma| = 1 on.
double swrOf(double gammaMag);

struct SweepBand {
  double lowMhz = 0, highMhz = 0;
};

// What a network does, found by evaluating it in the program.
struct MatchResponse {
  double gammaAtF0 = 0;  // |Gamma| at f0
  // Nodal Q: the largest |X|/R at the nodes between the elements (the load's
  // own where the network is one element). The midpoint of a quarter-wave
  // section written in two halves is such a node, and the largest Q along
  // that section. The loaded Q of a network matched at both ends is
  // estimated as half of it.
  double nodalQ = 0;
  double loadedQ() const { return nodalQ / 2; }
  double bandLowMhz = 0, bandHighMhz = 0;  // SWR <= 2 without a break around f0
  bool lowOpen = false, highOpen = false;  // still SWR <= 2 at f0/10 or 10 f0
  std::optional<double> worstSwr;          // largest SWR over the band asked for
  double bandwidthMhz() const { return bandHighMhz - bandLowMhz; }
};

// Sweeps the chain `m` (matchChainModel) with the program's evaluation at
// each frequency (chainInputGamma: the start point as the program forms it
// at that f0, so a load table follows the frequency): the band edges by
// steps of 0.5 % outwards from f0, then bisection; the worst SWR over
// `band` from 401 evenly spaced frequencies.
MatchResponse sweepMatch(const ChainModel& m, double f0Mhz, std::optional<SweepBand> band);

}  // namespace vtr
