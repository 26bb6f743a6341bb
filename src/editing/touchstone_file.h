// Touchstone 1-port files (.s1p), as a vector network analyser writes them:
// version 1 (an option line "# <Hz|kHz|MHz|GHz> <S|Y|Z> <MA|DB|RI> R <ohm>",
// "!" comments, any white space, defaults GHz S MA R 50 where the option
// line or one of its fields is missing) and the version 2 keywords that
// concern one port ([Version], [Number of Ports], [Number of Frequencies],
// [Reference], [Network Data], [Begin Information] .. [End Information],
// [End]). Every point becomes frequency in MHz and R + jX in ohm. A pure
// parser: no file access, no state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vtr {

struct TouchstonePoint {
  double fMhz = 0;
  double r = 0, x = 0;  // ohm
};

struct TouchstoneData {
  std::vector<TouchstonePoint> points;  // in the file's order, frequencies rising
  double referenceOhm = 50;             // R of the option line, or [Reference]
  // Why the file was refused; empty when it was read. errorLine is the
  // 1-based line to blame, 0 when no single line is (no data at all, a
  // count that does not match).
  std::string error;
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

// Parses the whole text of a 1-port Touchstone file. Conversions:
//   S (reflection coefficient u + jv referred to R):
//     d = (1 - u)^2 + v^2;  R = R0 (1 - (u^2 + v^2))/d;  X = 2 R0 v/d
//   Z: version 1 normalised (Z = z*R0), version 2 in ohm;
//   Y: version 1 normalised (Y = y/R0), version 2 in siemens; Z = 1/Y.
//   MA: magnitude and angle in degrees; DB: 20 log10 |c| and angle; RI.
// A point whose impedance is not finite (S = 1, Y = 0) refuses the file.
TouchstoneData parseTouchstone(std::string_view text);

}  // namespace vtr
