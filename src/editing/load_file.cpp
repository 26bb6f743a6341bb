// Load file reader and the interpolation of the load at f0.
//
// The file is a sequence of items separated by commas, blanks or line ends:
// the row count, then per row the frequency in MHz, R and X in ohm. Nothing
// in it is trusted: items that are missing or give no finite number leave
// the table entry they were meant for as it was.
#include "editing/load_file.h"

#include <array>
#include <memory>
#include <cmath>
#include <optional>
#include <sstream>

#include "chart/xor_primitives.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "core/number_reader.h"
#include "core/regular_file.h"
#include "core/screen_layout.h"
#include "editing/number_field.h"

namespace vtr {

namespace {

// An item longer than this is cut: no number needs more characters, and a
// file of one endless item must not fill the memory.
constexpr std::size_t kItemMax = 256;

bool isLineBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The next item of the stream, or nothing at the end of the data. An item
// ends at a blank, a line end, a comma or the end; a comma after the item
// (blanks between allowed) is consumed, so two commas in a row enclose an
// empty item. The DOS end-of-file mark (code 26) ends the data.
std::optional<std::string> nextItem(std::istream& in) {
  constexpr int kEndOfFileMark = 26;
  int c = in.peek();
  while (c != EOF && isLineBlank(c)) {
    in.get();
    c = in.peek();
  }
  if (c == EOF || c == kEndOfFileMark) return std::nullopt;
  std::string item;
  while (c != EOF && c != kEndOfFileMark && c != ',' && !isLineBlank(c)) {
    if (item.size() < kItemMax) item.push_back(static_cast<char>(c));
    in.get();
    c = in.peek();
  }
  while (c == ' ' || c == '\t') {
    in.get();
    c = in.peek();
  }
  if (c == ',') in.get();
  return item;
}

// Reads one number into target; false when the text has no item left. A
// value that is not finite leaves target unchanged.
bool readInto(std::istream& in, double& target) {
  const auto item = nextItem(in);
  if (!item) return false;
  assignIfFinite(target, valueOfFileItem(*item));
  return true;
}

}  // namespace

LoadFileRead readLoadTable(std::istream& in, LoadTable& table, double& rows) {
  const auto item = nextItem(in);
  if (!item) return LoadFileRead::NoRows;
  double count = valueOfFileItem(*item);
  if (std::isnan(count)) return LoadFileRead::NoRows;
  // Above 200 (infinity included) is taken as 200.
  if (count > kLoadRowsMax) count = kLoadRowsMax;
  const int n = toWhole(count, 0, kLoadRowsMax).value_or(0);
  if (n < 1) return LoadFileRead::NoRows;
  // Into a copy: a refused file leaves the table as it was.
  LoadTable read = table;
  for (int i = 1; i <= n; ++i) {
    auto& row = read[static_cast<std::size_t>(i)];
    if (!readInto(in, row[0]) || !readInto(in, row[1]) || !readInto(in, row[2])) return LoadFileRead::RowsMissing;
  }
  table = read;
  rows = n;
  return LoadFileRead::Read;
}

LoadFileRead readLoadFile(const std::string& path, LoadTable& table, double& rows) {
  const RegularFileRead file = readRegularFile(path, kLoadFileLimit);
  if (!file.read()) return LoadFileRead::NotOpened;
  if (file.longer) return LoadFileRead::TooLarge;
  std::istringstream in(file.bytes);
  return readLoadTable(in, table, rows);
}

std::string loadFileProblem(LoadFileRead read) {
  switch (read) {
    case LoadFileRead::TooLarge:
      return "the load file is larger than 1 MiB";
    case LoadFileRead::NoRows:
      return "the load file holds no rows";
    case LoadFileRead::RowsMissing:
      return "the load file holds fewer rows than its count";
    case LoadFileRead::Read:
    case LoadFileRead::NotOpened:
      break;
  }
  return "";
}

TouchstoneData readTouchstoneFile(const std::string& path, bool& found, int port, const StopCheck& stop) {
  constexpr std::size_t kLargest = 64 << 20;
  const RegularFileRead file = readRegularFile(path, kLargest);
  found = file.status != RegularFileRead::Status::NotOpened;
  TouchstoneData refused;
  if (!found) return refused;
  if (!file.read()) {
    refused.error = "read error";
    return refused;
  }
  if (file.longer) {
    refused.error = "file too large";
    return refused;
  }
  return parseTouchstone(file.bytes, portsOfFileName(path), port, stop);
}

namespace {

constexpr int kWarningColour = 12;

// Two lines in the prompt area for `seconds`, then the area as it was.
void showNote(ProgramState& st, Platform& io, const std::string& first, const std::string& second,
              int seconds) {
  Framebuffer& fb = io.display();
  fb.resetViewport();
  const SavedRect before = fb.saveRect(kPromptX0, kPromptY0, kPromptX1, kPromptY1);
  fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
  clearPrompt(st, fb);
  printPromptLine(fb, kPromptTitleRow, first.substr(0, 21), fb.textColour());
  printPromptLine(fb, kPromptEntryRow, second.substr(0, 21), fb.textColour());
  io.pauseSeconds(seconds);
  fb.resetViewport();
  fb.putRect(kPromptX0, kPromptY0, before);
  fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
}

}  // namespace

StartTableRead readStartTable(ProgramState& st, Platform& io, const std::string& base) {
  const bool italian = st.langCode == "I";
  const LoadFileRead table = readLoadFile(base + ".inp", st.loadTable, st.loadRows);
  if (table == LoadFileRead::Read) {
    st.measuredLoad.reset();
    return StartTableRead::Read;
  }
  if (table != LoadFileRead::NotOpened) {
    // A file that gives no table, or not all of its rows: nothing changes.
    io.beep();
    const std::string why = table == LoadFileRead::TooLarge ? (italian ? " file troppo grande" : " file too large")
                            : table == LoadFileRead::NoRows ? (italian ? " nessuna riga" : " no rows")
                                                            : (italian ? " righe mancanti" : " rows missing");
    showNote(st, io, italian ? "Errore file carico" : "Load file error", why, 3);
    return StartTableRead::Refused;
  }
  bool found = false;
  TouchstoneData data = readTouchstoneFile(base + ".s1p", found);
  if (!found) data = readTouchstoneFile(base + ".s2p", found);
  if (!found) return StartTableRead::NotFound;
  if (!data.ok()) {
    io.beep();
    std::string where = italian ? "Errore Touchstone" : "Touchstone error";
    std::string line = data.errorLine > 0
                           ? (italian ? " riga " : " line ") + std::to_string(data.errorLine)
                           : (italian ? " file non valido" : " file not valid");
    // A file of more ports says how many.
    if (data.refusedPorts > 0) {
      const std::string n = std::to_string(data.refusedPorts);
      line = data.errorLine > 0 ? line + ": " + n + (italian ? " porte" : " ports")
                                : (italian ? " file a " + n + " porte" : " " + n + "-port file");
    }
    showNote(st, io, where, line, 3);
    return StartTableRead::Refused;
  }
  if (data.clampedPoints > 0) {
    const bool one = data.clampedPoints == 1;
    const std::string count = " " + std::to_string(data.clampedPoints) +
                              (italian ? (one ? " punto" : " punti") : (one ? " point" : " points"));
    showNote(st, io, italian ? "|r|>1 preso come 1:" : "|r|>1 taken as 1:", count, 2);
  }
  if (data.referenceFromComment) {
    showNote(st, io, italian ? "Rif. dal commento:" : "Ref. from comment:",
             " R0=" + formatPicture("#####.##", data.load.referenceOhm) + " ohm", 2);
  }
  st.measuredLoad = std::make_shared<const MeasuredLoad>(std::move(data.load));
  st.measuredOutsideNoted = false;
  return StartTableRead::Read;
}

void noteF0OutsideData(ProgramState& st, Framebuffer& fb) {
  if (!st.measuredLoad || st.measuredOutsideNoted || st.zsMode != 6 || st.measuredLoad->covers(st.f0Mhz))
    return;
  st.measuredOutsideNoted = true;
  fb.resetViewport();
  printPromptLine(fb, kPromptTitleRow, st.langCode == "I" ? "f0 fuori dai dati   " : "f0 outside the data ",
               kWarningColour);
  fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
}

void interpolateLoad(ProgramState& st) {
  interpolateLoadTable(st.loadTable, st.loadRows, st.f0Mhz, st.zsValue1, st.zsTableX);
}

}  // namespace vtr
