// The net-file format: the line reader, the layout of lines 2..127 over
// the record of their values, writing and reading the record, and the
// design's lines.
//
// [SECTION] Number text and line reading
// [SECTION] Layout (one table of the lines 2..127)
// [SECTION] Writing and reading the record
// [SECTION] The design's lines
#include "rf/net_file_format.h"

#include <cmath>
#include <optional>

#include "core/error_policy.h"
#include "core/number_format.h"
#include "core/number_reader.h"
#include "core/regular_file.h"
#include "rf/element_kinds.h"

namespace vtr {

namespace {

// [SECTION] Number text and line reading

// The number text of a net file line: the plain decimal text, or, where that
// would take more than 17 characters (16 digits with a point between them),
// the same digits in exponent form with a three-digit exponent; then one
// blank.
std::string numberText(double v) {
  std::string s = plainDecimal(v);
  if (s.size() > 17 && s.find('E') == std::string::npos) {
    // A long positional text ("-1234.567890123456", " .1234567890123456");
    // whole numbers below 2^52 have at most 16 digits.
    const char sign = s[0];
    const std::string body = s.substr(1);
    const std::size_t point = body.find('.');
    std::string digits = body;
    int exponent = static_cast<int>(body.size()) - 1;
    if (point != std::string::npos) {
      digits.erase(point, 1);
      exponent = static_cast<int>(point) - 1;
    }
    const std::size_t firstDigit = digits.find_first_not_of('0');
    if (firstDigit != std::string::npos && firstDigit > 0) {
      digits.erase(0, firstDigit);
      exponent -= static_cast<int>(firstDigit);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    s.assign(1, sign);
    s += digits[0];
    if (digits.size() > 1) s += "." + digits.substr(1);
    const int mag = exponent < 0 ? -exponent : exponent;
    s += exponent < 0 ? "E-" : "E+";
    s += static_cast<char>('0' + mag / 100);
    s += static_cast<char>('0' + mag / 10 % 10);
    s += static_cast<char>('0' + mag % 10);
  }
  // 16 digits of a number next to the largest double round up past it
  // (1.797693134862316E+308), which would read back as no number; the
  // largest 16-digit text below it reads back finite.
  if (std::isfinite(v) && !numberOfItem(s[0] == ' ' ? s.substr(1) : s))
    s = v < 0 ? "-1.797693134862315E+308" : " 1.797693134862315E+308";
  return s + " ";
}

// A text line holds its string up to a comma or the line end; each text
// field holds one character (a unit letter, a form letter, an operator),
// so no more is kept, whatever length the file gives it.
std::string textOfLine(const NetFileLines::Line& line) {
  if (line.first == 0 || line.first == ',') return "";
  return std::string(1, line.first);
}

// What the writer puts on a text line: the one character the reader takes
// back (nothing for a line end or a comma, which would not read back).
std::string fileText(const std::string& text) {
  if (text.empty() || text[0] == '\n' || text[0] == '\r' || text[0] == ',') return "";
  return text.substr(0, 1);
}

// A number line: blanks around the number are skipped; "E" or "D" is the
// exponent letter. Nothing when the line is not a number (or its value is
// not finite).
std::optional<double> numberOfLine(const NetFileLines::Line& full) {
  if (full.moreText) return std::nullopt;
  std::string_view line = full.kept;
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return numberOfItem(line);
}

bool isWhole(double v, double lo, double hi) { return v >= lo && v <= hi && v == roundHalfEven(v); }

// Values the tables can hold. A value that fails its check is read like a
// line that is not a number: the field keeps its value.
bool anyNumber(double) { return true; }
bool elementCount(double v) { return isWhole(v, 0, 8); }
// The range of an evaluation: element numbers 0..8.
bool elementNumber(double v) { return isWhole(v, 0, 8); }
// The start impedance's modes 0..6.
bool startMode(double v) { return isWhole(v, 0, 6); }
bool drawnFlag(double v) { return v == 0 || v == 1; }
bool nonZero(double v) { return v != 0; }
// Kind column: an element kind, or 0 in a row that never held an element.
bool kindCode(double v) { return v == 0 || elementKindOf(v) != nullptr; }
// Connection column: series, parallel, the line types "0".."4", the blank of
// a transformer, or 0 in an empty row.
bool connectionCode(double v) { return v == 0 || isConnectionCode(v); }

// [SECTION] Layout (one table of the lines 2..127)

// One line of the layout: a number field with the check of its values, or
// a text field. The field is named by a member pointer or a table cell, so
// the same line reads a const record (writing) and fills a mutable one.
struct Line {
  enum class Table { None, StartNode, StartPixel, ElemAux, ElemData };
  double NetFileRecord::*number = nullptr;
  std::string NetFileRecord::*text = nullptr;
  Table table = Table::None;
  std::size_t row = 0, col = 0;
  bool (*valid)(double) = anyNumber;

  bool isText() const { return text != nullptr; }
};

// The number field of `line` in `r` (double* or const double*).
template <class Record>
auto* numberIn(Record& r, const Line& line) {
  switch (line.table) {
    case Line::Table::StartNode:
      return &r.startNode[line.col];
    case Line::Table::StartPixel:
      return &r.startPixel[line.row];
    case Line::Table::ElemAux:
      return &r.elemAux[line.row][line.col];
    case Line::Table::ElemData:
      return &r.elemData[line.row][line.col];
    case Line::Table::None:
      break;
  }
  return &(r.*line.number);
}

Line numberLine(double NetFileRecord::*f, bool (*valid)(double) = anyNumber) {
  Line l;
  l.number = f;
  l.valid = valid;
  return l;
}

Line textLine(std::string NetFileRecord::*f) {
  Line l;
  l.text = f;
  return l;
}

Line cellLine(Line::Table table, std::size_t row, std::size_t col, bool (*valid)(double) = anyNumber) {
  Line l;
  l.table = table;
  l.row = row;
  l.col = col;
  l.valid = valid;
  return l;
}

// Lines 2..127 in order (line 1 is the signature).
const std::vector<Line>& layout() {
  static const std::vector<Line> lines = [] {
    std::vector<Line> l;
    // z0Ohm is never 0 and f0 0 cannot be drawn: a file holding either
    // keeps the value the field had.
    l.push_back(numberLine(&NetFileRecord::f0Mhz, nonZero));
    l.push_back(numberLine(&NetFileRecord::z0Ohm, nonZero));
    l.push_back(numberLine(&NetFileRecord::elemCount, elementCount));
    l.push_back(numberLine(&NetFileRecord::zsMode, startMode));
    l.push_back(numberLine(&NetFileRecord::evalFrom, elementNumber));
    l.push_back(numberLine(&NetFileRecord::evalTo, elementNumber));
    l.push_back(numberLine(&NetFileRecord::selPointMode, drawnFlag));  // a flag, like the drawn flag
    l.push_back(textLine(&NetFileRecord::zsUnit));
    l.push_back(numberLine(&NetFileRecord::zsValue2));
    l.push_back(numberLine(&NetFileRecord::zsValue1));
    l.push_back(numberLine(&NetFileRecord::zsGammaMag));
    l.push_back(numberLine(&NetFileRecord::zsGammaDeg));
    l.push_back(textLine(&NetFileRecord::zsForm));
    l.push_back(numberLine(&NetFileRecord::zsShow2));
    l.push_back(numberLine(&NetFileRecord::zsShow1));
    for (std::size_t c = 0; c < 3; ++c)
      l.push_back(cellLine(Line::Table::StartNode, 0, c, c == 2 ? drawnFlag : anyNumber));
    for (std::size_t r = 0; r < 2; ++r) l.push_back(cellLine(Line::Table::StartPixel, r, 0));
    l.push_back(numberLine(&NetFileRecord::calcA1));
    l.push_back(numberLine(&NetFileRecord::calcA2));
    l.push_back(numberLine(&NetFileRecord::calcB1));
    l.push_back(numberLine(&NetFileRecord::calcB2));
    l.push_back(numberLine(&NetFileRecord::calcModeB));
    l.push_back(numberLine(&NetFileRecord::calcModeA));
    l.push_back(textLine(&NetFileRecord::calcOp));
    for (std::size_t r = 0; r < 11; ++r) {
      for (std::size_t c = 0; c < 3; ++c) l.push_back(cellLine(Line::Table::ElemAux, r, c));
    }
    for (std::size_t r = 0; r < 11; ++r) {
      for (std::size_t c = 0; c < 6; ++c) {
        l.push_back(cellLine(Line::Table::ElemData, r, c,
                             c == 0   ? kindCode
                             : c == 2 ? connectionCode
                                      : anyNumber));
      }
    }
    return l;
  }();
  return lines;
}

// What a line of the layout must hold, for the message of a strict read.
const char* requirementOf(bool (*valid)(double)) {
  if (valid == nonZero) return "a number other than 0";
  if (valid == elementCount || valid == elementNumber) return "a whole number 0..8";
  if (valid == startMode) return "a whole number 0..6";
  if (valid == drawnFlag) return "0 or 1";
  if (valid == kindCode) return "0 or the code of an element kind";
  if (valid == connectionCode) return "0 or the code of a connection";
  return "a finite number";
}

// The field of line `number` (2..127) as a strict read names it.
std::string lineName(std::size_t number) {
  static const char* const kFields[] = {"f0",
                                        "Z0",
                                        "the element count",
                                        "zsMode",
                                        "evalFrom",
                                        "evalTo",
                                        "selPointMode",
                                        "zsUnit",
                                        "zsValue2",
                                        "zsValue1",
                                        "zsGammaMag",
                                        "zsGammaDeg",
                                        "zsForm",
                                        "zsShow2",
                                        "zsShow1",
                                        "the start point's Re G",
                                        "the start point's Im G",
                                        "the start point's flag",
                                        "the start point's pixel x",
                                        "the start point's pixel y",
                                        "calcA1",
                                        "calcA2",
                                        "calcB1",
                                        "calcB2",
                                        "calcModeB",
                                        "calcModeA",
                                        "calcOp"};
  constexpr std::size_t kAux = 29, kData = 62;
  if (number < kAux) return kFields[number - 2];
  if (number < kData) {
    const std::size_t k = number - kAux;
    return "element " + std::to_string(k / 3) + "'s aux value " + std::to_string(k % 3);
  }
  const std::size_t k = number - kData, row = k / 6, col = k % 6;
  const std::string element = "element " + std::to_string(row) + "'s ";
  if (col == 0) return element + "kind";
  if (col == 1) return element + "value";
  if (col == 2) return element + "connection";
  return element + "column " + std::to_string(col);
}

}  // namespace

// [SECTION] Writing and reading the record

std::string netFileText(std::string_view signature, const NetFileRecord& r) {
  std::string out = std::string(signature) + "\r\n";
  for (const Line& line : layout()) {
    out += line.isText() ? fileText(r.*line.text) : numberText(*numberIn(r, line));
    out += "\r\n";
  }
  return out;
}

void NetFileLines::endLine() {
  lines_.push_back(std::move(current_));
  current_ = Line{};
  started_ = inText_ = pendingCr_ = false;
}

void NetFileLines::take(char c) {
  if (!started_) {
    started_ = true;
    current_.first = c;
  }
  const bool blank = c == ' ' || c == '\t';
  if (!inText_ && blank) return;  // leading blanks: known by `first` only
  inText_ = true;
  if (current_.kept.size() < kKept) {
    current_.kept += c;
  } else if (!blank) {
    current_.moreText = true;
  }
}

bool NetFileLines::feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (lines_.size() >= kLines) return false;
    if (c == '\n') {
      endLine();  // a CR before it is dropped
      continue;
    }
    if (pendingCr_) {
      pendingCr_ = false;
      take('\r');
    }
    if (c == '\r') {
      pendingCr_ = true;
      continue;
    }
    take(c);
  }
  return lines_.size() < kLines;
}

void NetFileLines::finish() {
  // A last line without a line end; a CR at its end is dropped too.
  if (lines_.size() < kLines && (started_ || pendingCr_)) endLine();
}

bool readNetFileLines(const std::string& path, NetFileLines& lines, NetFileRead& status) {
  const RegularFileRead::Status read = readRegularFileInPieces(
      path, kNetFileReadLimit, [&lines](std::string_view piece) { return lines.feed(piece); });
  lines.finish();
  status = read == RegularFileRead::Status::Read        ? NetFileRead::Read
           : read == RegularFileRead::Status::ReadError ? NetFileRead::ReadError
                                                        : NetFileRead::NotOpened;
  return status == NetFileRead::Read;
}

NetFileRead readNetFileLinesFromStream(int fd, NetFileLines& lines, const StopCheck& stop) {
  const RegularFileRead::Status read = readStreamInPieces(
      fd, kNetFileReadLimit, [&lines](std::string_view piece) { return lines.feed(piece); }, stop);
  lines.finish();
  return read == RegularFileRead::Status::Read ? NetFileRead::Read : NetFileRead::ReadError;
}

bool hasNetSignature(const NetFileLines& lines, std::string_view signature) {
  if (signature.empty() || lines.lines().empty()) return false;
  const NetFileLines::Line& first = lines.lines()[0];
  // Leading blanks are not kept: a line that has them starts with a blank.
  return !first.moreText && first.first == signature[0] && first.kept == signature;
}

void readNetFileRecord(const NetFileLines& file, NetFileRecord& r, NetFileProblem* strict) {
  const std::vector<NetFileLines::Line>& lines = file.lines();
  const std::vector<Line>& fields = layout();
  const auto refuse = [&](std::size_t number, std::string why) {
    if (strict && strict->line == 0) *strict = NetFileProblem{number, std::move(why)};
  };
  for (std::size_t i = 0; i < fields.size() && i + 1 < lines.size(); ++i) {
    const Line& f = fields[i];
    const NetFileLines::Line& line = lines[i + 1];
    if (f.isText()) {
      r.*f.text = textOfLine(line);
    } else if (auto v = numberOfLine(line); v && f.valid(*v)) {
      *numberIn(r, f) = *v;
    } else {
      std::string text = line.kept.substr(0, 24);
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
      if (line.kept.size() > 24 || line.moreText) text += "...";
      refuse(i + 2, lineName(i + 2) + " must be " + requirementOf(f.valid) + ", not " +
                        (text.empty() ? "an empty line" : "\"" + text + "\""));
    }
  }
  if (lines.size() < NetFileLines::kLines)
    refuse(lines.size(), "the net file ends after line " + std::to_string(lines.size()) + " of " +
                             std::to_string(NetFileLines::kLines));
}

// [SECTION] The design's lines

void storeDesignLines(const Design& d, NetFileRecord& r) {
  r.f0Mhz = d.f0Mhz;
  r.z0Ohm = d.z0Ohm;
  r.elemCount = d.elementCount;
  r.zsMode = d.start.mode;
  r.zsUnit = d.start.unit == 0 ? std::string() : std::string(1, d.start.unit);
  r.zsValue1 = d.start.value1;
  r.zsValue2 = d.start.value2;
  r.startNode[0] = d.storedNodes[0].re;
  r.startNode[1] = d.storedNodes[0].im;
  for (std::size_t row = 0; row < r.elemData.size(); ++row) {
    const ElementValues& e = d.elements[row];
    r.elemData[row][0] = e.kind;
    r.elemData[row][1] = e.value;
    r.elemData[row][2] = e.connection;
    r.elemAux[row] = {e.aux0, e.aux1, e.aux2};
  }
}

Design designOfLines(const NetFileRecord& r, Design d) {
  d.f0Mhz = r.f0Mhz;
  d.z0Ohm = r.z0Ohm;
  d.elementCount = r.elemCount;
  d.start.mode = r.zsMode;
  d.start.unit = r.zsUnit.size() == 1 ? r.zsUnit[0] : '\0';
  d.start.value1 = r.zsValue1;
  d.start.value2 = r.zsValue2;
  d.storedNodes[0] = Complex{r.startNode[0], r.startNode[1]};
  d.start.gamma = d.storedNodes[0];
  for (std::size_t row = 0; row < r.elemData.size(); ++row) {
    const auto& data = r.elemData[row];
    const auto& aux = r.elemAux[row];
    d.elements[row] = ElementValues{data[0], data[1], data[2], aux[0], aux[1], aux[2]};
  }
  return d;
}

std::array<double, 2> startMarkerPixel(Complex g) { return {232 * g.re + 234, -172 * g.im + 173}; }

void writeLoadStartAsFixed(NetFileRecord& r, double tableX) {
  if (r.zsMode != 6) return;
  r.zsMode = 1;
  r.zsShow1 = r.zsValue1;
  r.zsShow2 = tableX;
  r.zsUnit = "X";
  r.zsForm = "I";
}

void storeChainDesignLines(const ChainModel& m, double f0Mhz, NetFileRecord& r) {
  r.z0Ohm = m.z0Ohm;
  r.f0Mhz = f0Mhz;
  const StartPoint& s = m.start;
  if (s.mode == 6) {
    r.zsForm.assign(1, 'F');
  } else {
    const bool admittance = s.mode == 4 || s.mode == 5 || (s.mode == 1 && s.unit == 'B');
    r.zsForm.assign(1, admittance ? 'A' : 'I');
    r.zsUnit = std::string(1, s.unit);
    r.zsValue2 = s.value2;
  }
  r.zsMode = s.mode;
  r.zsValue1 = s.value1;
  nudgeShownStart(r);
  const int n = toWhole(m.evalTo, 0, 8).value_or(0);
  for (int k = 1; k <= n; ++k) {
    const auto row = static_cast<std::size_t>(k);
    const ElementValues& e = m.elements[row];
    r.elemData[row] = {e.kind, e.value, e.connection, 0, 0, 0};
    r.elemAux[row] = {e.aux0, e.aux1, e.aux2};
  }
  r.elemCount = n;
  // The start marker as the evaluation at f0 leaves it.
  r.startNode = {s.gamma.re, s.gamma.im, 1};
  r.startPixel = startMarkerPixel(s.gamma);
  r.evalFrom = 1;
  r.evalTo = r.elemCount;
}

std::string chainDesignNetFile(const ChainModel& m, double f0Mhz) {
  NetFileRecord r;
  storeChainDesignLines(m, f0Mhz, r);
  writeLoadStartAsFixed(r, m.start.tableX);
  return netFileText(kNetSignature, r);
}

}  // namespace vtr
