// Touchstone 1-port and 2-port files (.s1p, .s2p), as a vector network
// analyser or a field solver writes them: version 1 (an option line
// "# <Hz|kHz|MHz|GHz> <S|Y|Z> <MA|DB|RI> R <ohm>", "!" comments, any white
// space, defaults GHz S MA R 50 where the option line or one of its fields
// is missing) and the version 2 keywords that concern a load ([Version],
// [Number of Ports], [Number of Frequencies], [Reference], [Network Data],
// [Begin Information] .. [End Information], [End]). Every point becomes the
// reflection coefficient of the load at the file's reference impedance: S11
// (or S22) of a 2-port, the other port terminated in the reference. A
// 2-port's noise parameters (version 1: rows of 5 numbers after the data,
// from a frequency not above the last one; version 2: [Noise Data]) are
// left aside. A pure parser: no file access, no state.
#pragma once

#include <string>
#include <string_view>

#include "core/stop_check.h"
#include "rf/measured_load.h"

namespace vtr {

// |Gamma| above 1 up to this bound is calibration noise of a passive
// standard and taken at |Gamma| = 1 with its phase; above it the file is
// refused (an active device, or a file that is not what it claims).
inline constexpr double kGammaClampBound = 1.05;

struct TouchstoneData {
  MeasuredLoad load;      // every point, frequencies rising; reference of the file
  int ports = 1;          // 1 or 2
  int clampedPoints = 0;  // points with 1 < |Gamma| <= 1.05, taken at |Gamma| = 1
  // The reference came from the "Port Impedance" comments of a file whose
  // comments say its data are "not renormalized" (no R in the option line).
  // Each S-parameter point is referred to its own frequency's port
  // impedance Zp (complex, as the comment gives it; the i-th comment
  // belongs to the i-th point, later points keep the last one), power waves
  // (Kurokawa): Z = (S Zp + conj(Zp))/(1 - S); the load keeps Gamma at the
  // real part of the first point's Zp. referencePerPoint: the impedances
  // differ from that real value somewhere (a varying or complex Zp), over
  // commentLowOhm .. commentHighOhm (their real parts).
  bool referenceFromComment = false;
  bool referencePerPoint = false;
  double commentLowOhm = 0, commentHighOhm = 0;
  bool noiseSkipped = false;  // a noise-parameter block was left aside
  // Why the file was refused; empty when it was read. errorLine is the
  // 1-based line to blame, 0 when no single line is (no data at all, a
  // count that does not match).
  std::string error;
  int errorLine = 0;
  int refusedPorts = 0;  // a file refused for having this many ports (> 2)
  bool ok() const { return error.empty(); }
};

// The number of ports a file name announces: N of ".sNp" (any case), 0 for
// any other name.
int portsOfFileName(std::string_view name);

// Parses the whole text of a Touchstone file of `ports` ports (from the
// name; 0: not known, read as 1 port) for the load seen at `port` (1: S11,
// 2: S22). A version 2 [Number of Ports] overrides the name. Files of more
// than 2 ports are refused saying how many they have. `stop` is checked
// every few thousand lines (Stopped).
// Conversions to Gamma (n: a normalised value, c: the pair of the line):
//   S: Gamma = c;  Z: z = c (version 1) or c/R0;  Y: y = c (version 1) or c R0;
//   1-port: Gamma = (z - 1)/(z + 1) = (1 - y)/(1 + y);
//   2-port: S = (z - I)(z + I)^-1 = (I - y)(I + y)^-1, then S11 or S22.
//   MA: magnitude and angle in degrees; DB: 20 log10 |c| and angle; RI.
TouchstoneData parseTouchstone(std::string_view text, int ports = 1, int port = 1,
                               const StopCheck& stop = kNeverStop);

}  // namespace vtr
