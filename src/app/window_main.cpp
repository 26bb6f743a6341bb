// The window program: the workbench in an SDL2 window, run in the current
// directory (where vtr.cfg and vtr.pic are found).
#include <cstdio>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/program_state.h"
#include "platform/sdl2/sdl_platform.h"

int main() {
  std::string error;
  std::unique_ptr<vtr::SdlPlatform> io = vtr::SdlPlatform::open(error);
  if (!io) {
    std::fprintf(stderr, "vtr: no display available (SDL: %s)\n", error.c_str());
    return 1;
  }
  // The program state is large (arc and picture tables): it lives on the heap.
  auto st = std::make_unique<vtr::ProgramState>();
  return vtr::runProgram(*st, *io, ".");
}
