// The one boundary between the program record and the engine: the values
// the engine evaluates (an element, the conditions of an evaluation, the
// start point, the chain model) read out of the program state, and the
// values a start-point recomputation changed written back into it.
#pragma once

#include "rf/chain_response.h"
#include "rf/design.h"
#include "rf/element_formulas.h"
#include "rf/element_samples.h"
#include "rf/net_file_format.h"
#include "rf/start_point.h"
#include "rf/tolerance_draw.h"
#include "state/program_state.h"

namespace vtr {

// Row k of the element tables.
ElementValues elementValues(const NetworkFields& net, int k);

// f0, Z0 and the speed of light of the program.
inline EvalConditions evalConditions(const NetworkFields& net) {
  return EvalConditions{net.f0Mhz, net.z0Ohm, net.lightSpeed};
}

// The start point's inputs as the state holds them (the table by pointer).
StartPoint startPointOf(const ProgramState& st);
// Writes the values a recomputation changed back into the state.
void storeStartPoint(const StartPoint& s, ProgramState& st);

// The engine's value of the design in `st` (the load table copied), and
// that value written back into the record's fields (the shown values, the
// start marker and the element columns 3..5 left as they are).
Design designFromState(const ProgramState& st);
void applyDesign(const Design& d, ProgramState& st);

// The model of the design in `st`, evaluated with `points` points per arc
// (1, as the sweep does, or the user's ptsPerArcNew). The load table is
// referred to, not copied: `st` must outlive the model.
ChainModel chainModel(const ProgramState& st, double points = 1);

// The program record's fields a net file holds, as the format's record,
// and that record's values written into the program's fields: the one
// mapping between the program and the format.
NetFileRecord netRecordOf(const ProgramState& st);
void applyNetRecord(const NetFileRecord& r, ProgramState& st);

// A tolerance copy of the program's network: for k = 1..net.elemCount,
// drawElementCopy of the nominal element k, its value and aux0 stored in
// elemData(k,1) and elemAux(k,0).
void drawToleranceCopy(NetworkFields& net, const NetworkFields& nominal, const Tolerances& tol,
                       std::uint64_t& rngState);

}  // namespace vtr
