// A matching network in the engine's evaluation: the load as the program
// holds it (a fixed impedance, a load table or a Touchstone load), as the
// chain's start point, and the network as the evaluation's chain model.
#pragma once

#include <memory>
#include <vector>

#include "rf/chain_response.h"
#include "rf/element_formulas.h"
#include "rf/measured_load.h"
#include "rf/start_point.h"

namespace vtr {

// The load R + jX (ohm) to be matched to Z0 at f0, and the line of the stub
// and quarter-wave solutions (impedance, velocity factor; lossless).
struct MatchProblem {
  double z0Ohm = 50;
  double f0Mhz = 100;
  Complex loadOhm{};
  double lineOhm = 50;
  double velocityFactor = 1;
  double lightSpeed = 299.792;  // m*MHz, as the program's line formula takes it
};

// The load as the program holds it: a fixed impedance (the "I" form with an
// X), a load table whose impedance follows f0 (an .inp load file), or a
// Touchstone load (every point, Gamma interpolated).
struct MatchLoad {
  Complex fixedOhm{};
  const LoadTable* table = nullptr;  // set for a load table
  double tableRows = 0;
  std::shared_ptr<const MeasuredLoad> measured{};  // set for a Touchstone load
};

// The load at frequency f (MHz), as the program interpolates a table.
Complex matchLoadAt(const MatchLoad& load, double fMhz);

// The load as the chain's start point: a fixed impedance (as after "I",
// "I", R, "X", X), or the load table at f0 that follows the frequency (as
// after "I", "F" and a load file; the table is referred to, not copied).
StartPoint matchStartPoint(const MatchProblem& p, const MatchLoad& load);

// The network as the evaluation's chain model: the start point of the
// load, elements 1..n of the chain (at most 8), one point per arc.
ChainModel matchChainModel(const MatchProblem& p, const MatchLoad& load,
                           const std::vector<ElementValues>& chain);

}  // namespace vtr
