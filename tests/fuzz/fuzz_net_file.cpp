// Fuzzes the net file reader through the running program: the bytes are
// net file 7 of the data folder, loaded with ctrl-R and then tuned, viewed,
// computed with, printed, swept, varied and saved again. Whatever the file
// holds, the program neither crashes nor holds a value out of its bounds,
// and what it saves reads back to the same fields.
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
  // the calculator with the file's operands, the listing and picture for
  // the printer, a short sweep, a mark, 20 MonteCarlo trials at 5 % on
  // every part, then the file saved as 8.
  p.io.queueKeys("AZsxa+-PO");
  p.io.queueKeys("U\x1b=\x1b");
  p.io.queueKeys("$$WE");
  p.io.queueKeys("!90\r110\r10\r1\r");
  p.io.queueKeys("Y^");
  p.io.queueFunctionKey(10);
  p.io.queueKeys("5\r5\r5\r5\r5\r5\r20\r");
  p.io.queueKey("\x13");
  p.io.queueKeys("8\r");
  runQueued(*p.st, p.io);
  checkProgram(p);
  return 0;
}
