// Function-key commands and the service of their marks.
#include "core/function_keys.h"

namespace vtr {

void runFunctionKeyCommand(ProgramState&, Platform&, int) {}

void serviceFunctionKeys(ProgramState& st, Platform& io) {
  for (int n = 1; n <= 10; ++n) {
    if (!io.functionKeyMarked(n)) continue;
    io.clearFunctionKeyMark(n);
    runFunctionKeyCommand(st, io, n);
  }
}

}  // namespace vtr
