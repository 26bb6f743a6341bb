// Fuzzes the vtr.cfg reader: any bytes leave settings that pass the checks
// made after reading, and nothing is read or written out of bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vtr::ProgramState st;
  vtr::readConfigText(st, std::string_view(reinterpret_cast<const char*>(data), size));
  const bool checked = std::isfinite(st.lightSpeed) && st.lightSpeed != 0 && st.ptsPerArcSet >= 1 &&
                       st.ptsPerArcSet <= 100 && st.typematicStart >= 0 && st.typematicStart <= 32 &&
                       st.typematicExit >= 0 && st.typematicExit <= 32;
  if (!checked) __builtin_trap();
  return 0;
}
