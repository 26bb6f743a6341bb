// Fuzzes the Touchstone reader, first alone as a 1-port and as a 2-port
// (a file it takes has finite points with |Gamma| <= 1 at rising
// frequencies, a refusal names a line of the file or none),
// then through the running program: the bytes are 7.s1p of the data folder
// (there is no 7.inp), read at the "I" "F" prompt as the start impedance,
// which then follows f0 through the f0 keys, a new f0 and a sweep.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_program.h"
#include "rf/touchstone_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vtr::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const int ports : {1, 2}) {
    const vtr::TouchstoneData parsed = vtr::parseTouchstone(text, ports, ports);
    const auto& points = parsed.load.points;
    if (parsed.ok()) {
      if (points.empty() || !(parsed.load.referenceOhm > 0) || !std::isfinite(parsed.load.referenceOhm))
        fail("a file taken without points or without a positive reference");
      for (std::size_t i = 0; i < points.size(); ++i) {
        const vtr::MeasuredPoint& q = points[i];
        if (!std::isfinite(q.fMhz) || q.fMhz < 0 || !(std::hypot(q.gamma.re, q.gamma.im) <= 1 + 1e-15) ||
            (i > 0 && !(q.fMhz > points[i - 1].fMhz)))
          fail("a point that is not finite, not passive or not at a rising frequency");
      }
    } else {
      const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
      if (!points.empty() || parsed.errorLine < 0 || static_cast<std::size_t>(parsed.errorLine) > lines)
        fail("a refusal with points or naming no line of the file");
    }
  }

  Program p;
  writeFile(dataFile("7.s1p"), text);
  p.io.queueKeys("IF7\r");
  // A refused file asks for the file number again: 0 leaves the prompt.
  p.io.queueKeys("0\r");
  useStartTable(p);
  checkProgram(p);
  return 0;
}
