// Fuzzes the grid picture loader with any file contents, then draws the
// three layers from what it loaded: no read or write outside gridPicture or
// the screen, whatever the length field and the data say.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "chart/grid_layers.h"
#include "fuzz_program.h"
#include "platform/framebuffer.h"

namespace {

// The loader reads a file: one scratch file in the fuzzing process's own folder.
const std::string& scratchPath() {
  static const std::string path = vtr::fuzz::runDir() + "/grid.pic";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(scratchPath().c_str(), "wb");
  if (!f) return 0;
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  std::fclose(f);
  if (!written) return 0;

  static vtr::ProgramState st;  // large: kept between runs, picture reset each time
  for (auto& row : st.gridPicture) row.fill(0);
  st.gridWords = {10257, 10238, 6052};
  vtr::loadGridPicture(st, scratchPath());

  static vtr::Framebuffer fb;
  for (int layer = 0; layer < 3; ++layer) vtr::toggleGridLayer(st, fb, layer);
  std::remove(scratchPath().c_str());
  return 0;
}
