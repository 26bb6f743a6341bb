// The listing of vtr-match (and vantiro.match): every closed-form network
// for a load at f0, each swept with the program's evaluation, those the
// evaluation brings to the centre kept, optionally with their values
// rounded to a standard series, ranked by bandwidth or by the worst SWR in
// a band.
#pragma once

#include <optional>
#include <vector>

#include "rf/chain_response.h"
#include "rf/e_series.h"
#include "rf/match_chain.h"
#include "rf/match_sweep.h"
#include "rf/matching_synthesis.h"

namespace vtr {

// |Gamma| at f0 below which the program's evaluation counts a network as a match.
inline constexpr double kMatchedGamma = 1e-6;

struct ListedMatch {
  MatchSolution solution;
  ChainModel model;  // the network from the load, as its net file holds it
  MatchResponse response;
  std::vector<ElementValues> rounded;  // with a series: the rounded chain
  double roundedSwr = 0;               // and its SWR at f0
};

struct MatchListing {
  Complex loadAtF0{};                 // the load at f0 (ohm)
  bool loadUsable = false;            // R above 0 and X finite at f0; nothing else is set otherwise
  bool matched = false;               // the load is Z0 already: no network
  std::vector<ListedMatch> networks;  // ranked, best first
};

// p.loadOhm is set from `load` at p.f0Mhz. Ranked by the worst SWR over
// `band` when given, otherwise by the width of the band where SWR <= 2.
MatchListing listMatches(MatchProblem p, const MatchLoad& load, std::optional<SweepBand> band,
                         std::optional<ESeries> series);

}  // namespace vtr
