// The sweep of a matching network: band edges, worst SWR, nodal Q.
#include "rf/match_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/error_policy.h"
#include "rf/normalised_conversions.h"

namespace vtr {

double swrOf(double gammaMag) {
  if (!(gammaMag < 1)) return std::numeric_limits<double>::infinity();
  return (1 + gammaMag) / (1 - gammaMag);
}

namespace {

// SWR <= 2 is |Gamma| <= 1/3.
constexpr double kGammaSwr2 = 1.0 / 3.0;
constexpr double kStepRatio = 1.005;  // outward steps of 0.5 %
constexpr double kSearchRatio = 10;   // edges looked for within f0/10 .. 10 f0
constexpr int kBisections = 40;

double gammaMagAt(const ChainModel& m, double f) {
  const Complex g = chainInputGamma(m, f);
  return std::hypot(g.re, g.im);
}

// The band edge on one side of f0: the last frequency with SWR <= 2 before
// the first one above it, stepping from f0 by `ratio` (above or below 1) up
// to `limit`. `open` is set when SWR stays <= 2 up to the limit.
double bandEdge(const ChainModel& m, double f0, double ratio, double limit, bool& open) {
  auto within = [&](double f) { return gammaMagAt(m, f) <= kGammaSwr2; };
  const bool upwards = ratio > 1;
  double good = f0, bad = 0;
  for (;;) {
    double next = good * ratio;
    const bool last = upwards ? next >= limit : next <= limit;
    if (last) next = limit;
    if (!within(next)) {
      bad = next;
      break;
    }
    good = next;
    if (last) {
      open = true;
      return limit;
    }
  }
  for (int i = 0; i < kBisections; ++i) {
    const double mid = (good + bad) / 2;
    if (within(mid)) {
      good = mid;
    } else {
      bad = mid;
    }
  }
  return good;
}

// Largest Q = |x|/r of the nodes between the elements (1..n-1); of the load
// (node 0) where there is only one element.
double nodalQOf(const ChainModel& m, double f0Mhz) {
  ChainNodes nodes;
  evaluateChain(m, f0Mhz, nodes);
  double q = 0;
  const int n = toWhole(m.evalTo, 0, 8).value_or(0);
  for (int k = n > 1 ? 1 : 0; k <= std::max(n - 1, 0); ++k) {
    const Complex z = gammaToZ(nodes.nodes[static_cast<std::size_t>(k)]);
    if (z.re > 0) assignIfFinite(q, std::max(q, std::abs(z.im) / z.re));
  }
  return q;
}

}  // namespace

MatchResponse sweepMatch(const ChainModel& m, double f0Mhz, std::optional<SweepBand> band) {
  MatchResponse r;
  r.gammaAtF0 = gammaMagAt(m, f0Mhz);
  r.nodalQ = nodalQOf(m, f0Mhz);
  if (r.gammaAtF0 <= kGammaSwr2) {
    r.bandHighMhz = bandEdge(m, f0Mhz, kStepRatio, f0Mhz * kSearchRatio, r.highOpen);
    r.bandLowMhz = bandEdge(m, f0Mhz, 1 / kStepRatio, f0Mhz / kSearchRatio, r.lowOpen);
  } else {
    r.bandLowMhz = r.bandHighMhz = f0Mhz;
  }
  if (band) {
    constexpr int kSteps = 400;
    double worst = 0;
    for (int i = 0; i <= kSteps; ++i) {
      const double f = band->lowMhz + (band->highMhz - band->lowMhz) * i / kSteps;
      worst = std::max(worst, gammaMagAt(m, f));
    }
    r.worstSwr = swrOf(worst);
  }
  return r;
}

}  // namespace vtr
