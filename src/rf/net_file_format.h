// The net-file format: a design and the workbench's other saved fields
// (start marker, calculator operands) as a 127-line text with CR LF line
// ends. Its line reader, the record of every line's value, the writer and
// reader of that record, and the design's part of it. The program maps its
// record onto this one (io/net_file.h); the tools and the Python module
// read and write designs through it alone.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_format.h"
#include "core/state_types.h"
#include "core/stop_check.h"
#include "rf/design.h"

namespace vtr {

// Line 1 of every net file (9 characters).
inline constexpr const char* kNetSignature = "VTRNET-01";

// Bytes of a file the reader looks at. A net file the writer makes is some
// 3 KiB whatever the state holds; a longer file (hand-edited, long runs of
// blanks) is read up to here, the rest counting as the file's end.
inline constexpr std::size_t kNetFileReadLimit = std::size_t{64} << 20;

// The lines of a net file as the reader keeps them: the first 127, each
// with the blanks it starts with counted rather than kept and at most a
// kilobyte after them, so a line of any length is read (its excess only
// looked at for whether it holds more than blanks).
class NetFileLines {
 public:
  struct Line {
    char first = 0;         // the line's first character (0: empty line)
    std::string kept;       // the text after the leading blanks, at most kKept characters
    bool moreText = false;  // characters other than blanks follow past `kept`
  };
  static constexpr std::size_t kLines = 127;
  static constexpr std::size_t kKept = 1024;

  // Takes the next piece of the file's bytes; false once every line is in.
  bool feed(std::string_view bytes);
  // The end of the file: a last line without a line end is complete.
  void finish();
  const std::vector<Line>& lines() const { return lines_; }

 private:
  void take(char c);
  void endLine();
  std::vector<Line> lines_;
  Line current_;
  bool started_ = false;    // the current line has a character
  bool pendingCr_ = false;  // a CR that ends the line if LF follows
  bool inText_ = false;     // past the leading blanks
};

// What a strict read (the tools, the Python module) found first that the
// program passes over: a number line that is no number or a value its field
// cannot hold (the field keeps its value), or a file that ends early.
// `line` 0: nothing.
struct NetFileProblem {
  std::size_t line = 0;
  std::string why;  // "the element count must be a whole number 0..8, not \"9\""
};

// What became of reading a net file by name.
enum class NetFileRead {
  Read,        // the fields are read
  NotOpened,   // missing, no permission, or no regular file
  ReadError,   // opened, but reading failed
  NotNetFile,  // line 1 is not the signature; nothing is read
};

// The lines of the regular file at path (nothing when it cannot be read;
// `status` says why).
bool readNetFileLines(const std::string& path, NetFileLines& lines, NetFileRead& status);

// The lines of a stream already open (a tool's standard input), up to the
// same limit: Read or ReadError. `stop` as for readStreamInPieces.
NetFileRead readNetFileLinesFromStream(int fd, NetFileLines& lines, const StopCheck& stop = kNeverStop);

// The value of every line 2..127, in the order of the file. A text line
// holds one character (or none). The start values are the program's for a
// new network: a line a file does not hold keeps them.
struct NetFileRecord {
  double f0Mhz = 1, z0Ohm = 50, elemCount = 0, zsMode = 0;
  double evalFrom = 0, evalTo = 0, selPointMode = 0;
  std::string zsUnit;
  double zsValue2 = 0, zsValue1 = 0, zsGammaMag = 0, zsGammaDeg = 0;
  std::string zsForm;
  double zsShow2 = 0, zsShow1 = 0;
  std::array<double, 3> startNode{};   // Re G, Im G and the drawn flag of node 0
  std::array<double, 2> startPixel{};  // the start marker on the chart, x and y
  double calcA1 = 0, calcA2 = 0, calcB1 = 0, calcB2 = 0, calcModeB = 0, calcModeA = 0;
  std::string calcOp = "+";
  Table<double, 11, 3> elemAux{};
  Table<double, 11, 6> elemData{};

  friend bool operator==(const NetFileRecord&, const NetFileRecord&) = default;
};

// The whole text: `signature`, then the record's lines, CR LF line ends.
std::string netFileText(std::string_view signature, const NetFileRecord& r);

// Whether line 1 is `signature` (an empty one never is).
bool hasNetSignature(const NetFileLines& lines, std::string_view signature);

// Lines 2..127 into `r`; a line that is missing or not a usable value keeps
// the value `r` holds. With `strict`, the first line passed over (or an
// early end) is described there.
void readNetFileRecord(const NetFileLines& lines, NetFileRecord& r, NetFileProblem* strict = nullptr);

// The design's lines: Z0, f0, the element count, the start load's mode,
// unit and values, node 0, the elements' kind, value, connection and aux
// values (rows 0..10; the other columns and lines left as they are).
void storeDesignLines(const Design& d, NetFileRecord& r);
// The design a record gives, over `base` (the fields no line holds: the
// speed of light, the start's carried values, the nodes above row 0): as
// after reading the file, the start point's carried reflection coefficient
// is node 0.
Design designOfLines(const NetFileRecord& r, Design base);

// The start marker's chart pixel a net file holds for the start point g
// (chart coordinates, unrounded): x = 232 Re + 234, y = -172 Im + 173, as
// the chart maps a reflection coefficient (chart/coordinate_map.h).
std::array<double, 2> startMarkerPixel(Complex g);

// What the writer puts on the start lines of a load-table start (zsMode 6),
// whose table the file cannot hold: the fixed impedance R + jX at f0, R in
// zsValue1 and X = `tableX`, as the "I" command's impedance form with X.
void writeLoadStartAsFixed(NetFileRecord& r, double tableX);

// The start's shown values, nudged as the readouts are: zsShow1 and
// zsShow2 of zsValue1 and zsValue2; zsGammaMag and zsGammaDeg of a typed
// magnitude and phase. For the record and for the program's fields of the
// same names alike.
template <class Lines>
void nudgeShownStart(Lines& r) {
  r.zsShow1 = readoutNudge(r.zsValue1, kReadoutFactor);
  r.zsShow2 = readoutNudge(r.zsValue2, kReadoutFactor);
}
template <class Lines>
void nudgeShownGamma(Lines& r, double mag, double deg) {
  r.zsGammaMag = readoutNudge(mag, kReadoutFactor);
  r.zsGammaDeg = readoutNudge(deg, kReadoutFactor);
}

// The lines of a chain model's design evaluated at f0Mhz, as the program
// holds them after the start impedance, Z0, f0 and the chain were entered:
// the start load's mode, unit and values with their shown (nudged) values,
// the form letter of its mode (1 with unit X, 2 and 3 "I"; 1 with unit B, 4
// and 5 "A"; 6 "F"), the start marker, elements 1..n and the evaluation
// range. The other lines are left as they are.
void storeChainDesignLines(const ChainModel& m, double f0Mhz, NetFileRecord& r);

// The net file of a chain model's design over a new network, as ctrl-S
// writes it (a load-table start as its fixed impedance at f0).
std::string chainDesignNetFile(const ChainModel& m, double f0Mhz);

}  // namespace vtr
