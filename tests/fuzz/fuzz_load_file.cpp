// Fuzzes the load file reader through the running program: the bytes are
// load file 7.inp of the data folder, read at the "I" "F" prompt as the
// start impedance, which then follows f0 through the f0 keys, a new f0 and
// a sweep. Whatever the file holds, the program neither crashes nor holds a
// value out of its bounds, and what it saves reads back to the same file.
// The tools' strict read of the same bytes takes a table only where the
// program's read gives the same one, and names a refused item printably.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editing/load_file.h"
#include "fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vtr::fuzz;
  Program p;
  writeFile(dataFile("7.inp"), std::string_view(reinterpret_cast<const char*>(data), size));
  p.io.queueKeys("IF7\r");
  useStartTable(p);
  checkProgram(p);

  const std::string text(reinterpret_cast<const char*>(data), size);
  vtr::LoadTable strict{}, lenient{};
  double strictRows = 0, lenientRows = 0;
  vtr::LoadFileItem bad;
  const vtr::LoadFileRead read = vtr::readLoadTable(text, strict, strictRows, &bad);
  if (read == vtr::LoadFileRead::Read && (vtr::readLoadTable(text, lenient, lenientRows) != read ||
                                          lenient != strict || lenientRows != strictRows))
    fail("the strict read takes a table the program reads otherwise");
  if (read == vtr::LoadFileRead::NotNumber) {
    if (bad.line < 1) fail("a refused item without its line");
    for (const char c : bad.text)
      if (c < ' ' || c > '~') fail("a refused item shown with a byte that does not print");
  }
  return 0;
}
