// The automatic tuning ("#"): a coordinate search over the main values of
// the free elements that brings the chain's output onto the cursor point,
// with a penalty on high node Q in the first half of every pass.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// "#": 7 passes of 30 sweeps; each sweep tries every free element one step
// up and, failing that, one step down. Esc ends it after any sweep. The
// user's points per arc, the tuning step and the prompt area come back at
// the end; the main loop then redraws the path in full (reevalPending).
void autoTune(ProgramState& st, Platform& io);

}  // namespace vtr
