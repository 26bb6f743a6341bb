// The main loop.
#include "core/main_loop.h"

namespace vtr {

PassResult runMainLoopPass(ProgramState&, Platform&) { return PassResult::Quit; }

// Repeats passes over the same state until one reports NewNetwork or Quit; any other result starts
// the next pass.
LoopExit runMainLoop(ProgramState& st, Platform& io) {
  for (;;) {
    const PassResult r = runMainLoopPass(st, io);
    if (r == PassResult::NewNetwork) return LoopExit::NewNetwork;
    if (r == PassResult::Quit) return LoopExit::Quit;
  }
}

}  // namespace vtr
