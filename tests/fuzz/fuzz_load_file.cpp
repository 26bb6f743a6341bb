// Fuzzes the load file reader through the running program: the bytes are
// load file 7.inp of the data folder, read at the "I" "F" prompt as the
// start impedance, which then follows f0 through the f0 keys, a new f0 and
// a sweep. Whatever the file holds, the program neither crashes nor holds a
// value out of its bounds, and what it saves reads back to the same file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vtr::fuzz;
  Program p;
  writeFile(dataFile("7.inp"), std::string_view(reinterpret_cast<const char*>(data), size));
  p.io.queueKeys("IF7\r");
  useStartTable(p);
  checkProgram(p);
  return 0;
}
