// A design given as the evaluation's chain model put into the fields of
// the program state that a net file holds, as the program would have them
// after the start impedance, Z0, f0 and the chain had been entered and the
// path evaluated at f0: so that the tools write net files through the
// program's own net-file writer, which ctrl-R opens to the same path.
#pragma once

#include "rf/chain_response.h"
#include "rf/match_chain.h"
#include "state/program_state.h"

namespace vtr {

// The start point's form follows its mode: 1 with unit X, 2 and 3 the
// impedance form "I"; 1 with unit B, 4 and 5 the admittance form "A"; 6 the
// load file "F" (the table is copied into the state).
void storeChainDesign(ProgramState& st, const ChainModel& m, double f0Mhz);

// Fills the fields a net file holds as the program would have them after
// the start impedance, Z0, f0 and the chain had been entered and evaluated
// at f0: the load's start fields, the start marker, the elements.
void storeMatchDesign(ProgramState& st, const MatchProblem& p, const MatchLoad& load,
                      const std::vector<ElementValues>& chain);

}  // namespace vtr
