// The ranked closed-form networks of a load.
#include "rf/match_listing.h"

#include <algorithm>
#include <cmath>

namespace vtr {

MatchListing listMatches(MatchProblem p, const MatchLoad& load, std::optional<SweepBand> band,
                         std::optional<ESeries> series) {
  MatchListing out;
  p.loadOhm = matchLoadAt(load, p.f0Mhz);
  out.loadAtF0 = p.loadOhm;
  out.loadUsable = p.loadOhm.re > 0 && std::isfinite(p.loadOhm.im);
  if (!out.loadUsable) return out;
  out.matched = loadIsMatched(p);
  if (out.matched) return out;
  for (MatchSolution& s : allMatches(p)) {
    ListedMatch l;
    l.solution = std::move(s);
    l.model = matchChainModel(p, load, l.solution.chain);
    l.response = sweepMatch(l.model, p.f0Mhz, band);
    // A closed form the evaluation does not bring to the centre (a load so
    // far out that the arithmetic runs out of digits) is no solution.
    if (!(l.response.gammaAtF0 <= kMatchedGamma)) continue;
    if (series) {
      l.rounded = roundChainToESeries(l.solution.chain, *series);
      l.roundedSwr = swrOf(sweepMatch(matchChainModel(p, load, l.rounded), p.f0Mhz, std::nullopt).gammaAtF0);
    }
    out.networks.push_back(std::move(l));
  }
  std::stable_sort(out.networks.begin(), out.networks.end(), [&](const ListedMatch& a, const ListedMatch& b) {
    if (band) return *a.response.worstSwr < *b.response.worstSwr;
    return a.response.bandwidthMhz() > b.response.bandwidthMhz();
  });
  return out;
}

}  // namespace vtr
