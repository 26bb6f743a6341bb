// Fuzzes the net file reader through the running program: the bytes are
// net file 7 of the data folder, loaded with ctrl-R and then tuned, viewed,
// swept and saved again. Whatever the file holds, the program neither
// crashes nor holds a value out of its bounds, and what it saves reads back
// to the same file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vtr::fuzz;
  Program p;
  writeFile(dataFile("7.vtr"), std::string_view(reinterpret_cast<const char*>(data), size));
  p.io.queueKey("\x12");
  p.io.queueKeys("7\r");
  // Tuning of the first two elements and f0, the readouts, the two views,
  // a short sweep, a mark, then the file saved as 8.
  p.io.queueKeys("AZsxa+-PO");
  p.io.queueKeys("U\x1b=\x1b");
  p.io.queueKeys("!90\r110\r10\r1\r");
  p.io.queueKeys("Y^");
  p.io.queueKey("\x13");
  p.io.queueKeys("8\r");
  runQueued(*p.st, p.io);
  checkProgram(p);
  return 0;
}
