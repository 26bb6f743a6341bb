// Load file reader and the interpolation of the load at f0.
//
// The file is a sequence of items separated by commas, blanks or line ends:
// the row count, then per row the frequency in MHz, R and X in ohm. Nothing
// in it is trusted: items that are missing or give no finite number leave
// the table entry they were meant for as it was. A strict read (the tools)
// refuses such an item instead, naming its line.
#include "editing/load_file.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

#include "chart/xor_primitives.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "core/number_reader.h"
#include "core/regular_file.h"
#include "editing/number_field.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

// An item longer than this is cut: no number needs more characters, and a
// file of one endless item must not fill the memory.
constexpr std::size_t kItemMax = 256;

bool isLineBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The items of a load file's text, with the line each one starts on.
class ItemReader {
 public:
  explicit ItemReader(std::istream& in) : in_(in) {}

  // The next item, or nothing at the end of the data. An item ends at a
  // blank, a line end, a comma or the end; a comma after the item (blanks
  // between allowed) is consumed, so two commas in a row enclose an empty
  // item. The DOS end-of-file mark (code 26) ends the data.
  std::optional<std::string> next() {
    constexpr int kEndOfFileMark = 26;
    int c = in_.peek();
    while (c != EOF && isLineBlank(c)) c = skip();
    if (c == EOF || c == kEndOfFileMark) return std::nullopt;
    line_ = nextLine_;
    cut_ = false;
    std::string item;
    while (c != EOF && c != kEndOfFileMark && c != ',' && !isLineBlank(c)) {
      if (item.size() < kItemMax) item.push_back(static_cast<char>(c));
      else cut_ = true;
      c = skip();
    }
    while (c == ' ' || c == '\t') c = skip();
    if (c == ',') in_.get();
    return item;
  }

  int line() const { return line_; }  // of the last item
  bool cut() const { return cut_; }   // the last item was longer than kItemMax

 private:
  int skip() {
    if (in_.get() == '\n') ++nextLine_;
    return in_.peek();
  }
  std::istream& in_;
  int line_ = 1, nextLine_ = 1;
  bool cut_ = false;
};

// An item for a message: its first 20 characters, a byte outside printable
// ASCII as \xNN.
std::string shownItem(const std::string& item, bool cut) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < item.size() && i < 20; ++i) {
    const auto c = static_cast<unsigned char>(item[i]);
    if (c >= ' ' && c < 127) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return cut || item.size() > 20 ? out + "..." : out;
}

// A strict read takes an item only when all of it is one finite number.
constexpr NumberRules kStrictItem{kFileNumber.skipBlanks, kFileNumber.plusSign, kFileNumber.exponentD, true};

// The value of the next item. Lenient: false when the text has no item
// left; an item that gives no finite value leaves target unchanged. Strict
// (`bad` given): also false, with the item in `bad`, for an item that is
// not a finite number.
bool readInto(ItemReader& items, double& target, LoadFileItem* bad) {
  const auto item = items.next();
  if (!item) return false;
  if (!bad) {
    assignIfFinite(target, valueOfFileItem(*item));
    return true;
  }
  const ScannedNumber n = scanNumber(*item, kStrictItem);
  if (!n.found || items.cut()) {
    *bad = LoadFileItem{items.line(), shownItem(*item, items.cut())};
    return false;
  }
  target = n.value;
  return true;
}

}  // namespace

LoadFileRead readLoadTable(std::istream& in, LoadTable& table, double& rows, LoadFileItem* strict) {
  ItemReader items(in);
  LoadFileItem bad;
  LoadFileItem* const check = strict ? &bad : nullptr;
  const auto refused = [&] {
    *strict = bad;
    return LoadFileRead::NotNumber;
  };
  double count = NAN;
  if (!readInto(items, count, check)) return check && bad.line > 0 ? refused() : LoadFileRead::NoRows;
  if (std::isnan(count)) return LoadFileRead::NoRows;
  // Above 200 (infinity included) is taken as 200.
  if (count > kLoadRowsMax) count = kLoadRowsMax;
  const int n = toWhole(count, 0, kLoadRowsMax).value_or(0);
  if (n < 1) return LoadFileRead::NoRows;
  // Into a copy: a refused file leaves the table as it was.
  LoadTable read = table;
  for (int i = 1; i <= n; ++i) {
    auto& row = read[static_cast<std::size_t>(i)];
    for (double& v : row) {
      if (!readInto(items, v, check)) return check && bad.line > 0 ? refused() : LoadFileRead::RowsMissing;
    }
  }
  table = read;
  rows = n;
  return LoadFileRead::Read;
}

LoadFileRead readLoadFile(const std::string& path, LoadTable& table, double& rows, LoadFileItem* strict) {
  const RegularFileRead file = readRegularFile(path, kLoadFileLimit);
  if (!file.read()) return LoadFileRead::NotOpened;
  if (file.longer) return LoadFileRead::TooLarge;
  std::istringstream in(file.bytes);
  return readLoadTable(in, table, rows, strict);
}

std::string loadFileProblem(LoadFileRead read) {
  switch (read) {
    case LoadFileRead::TooLarge:
      return "the load file is larger than 1 MiB";
    case LoadFileRead::NoRows:
      return "the load file holds no rows";
    case LoadFileRead::RowsMissing:
      return "the load file holds fewer rows than its count";
    case LoadFileRead::NotNumber:
      return "not a finite number";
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
    const std::string why = table == LoadFileRead::TooLarge
                                ? (italian ? " file troppo grande" : " file too large")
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
    std::string line = data.errorLine > 0 ? (italian ? " riga " : " line ") + std::to_string(data.errorLine)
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
  if (data.referenceFromComment && data.referencePerPoint) {
    showNote(st, io, italian ? "Rif. dai commenti:" : "Ref. from comments:",
             italian ? " Zp per frequenza" : " Zp per frequency", 2);
  } else if (data.referenceFromComment) {
    showNote(st, io, italian ? "Rif. dal commento:" : "Ref. from comment:",
             " R0=" + formatPicture("#####.##", data.load.referenceOhm) + " ohm", 2);
  }
  if (data.noiseSkipped) {
    showNote(st, io, italian ? "Parametri di rumore" : "Noise parameters",
             italian ? " non usati" : " not used", 2);
  }
  st.measuredLoad = std::make_shared<const MeasuredLoad>(std::move(data.load));
  return StartTableRead::Read;
}

namespace {

// Row 22 of the prompt area, where the note stands: columns 60..80.
constexpr int kNoteY0 = kPromptY0, kNoteY1 = kPromptY0 + 13;

bool rowShows(const Framebuffer& fb, int row, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (fb.cellChar(row, col + static_cast<int>(i)) != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

}  // namespace

void noteF0OutsideData(ProgramState& st, Framebuffer& fb) {
  const std::string_view note = st.langCode == "I" ? "f0 fuori dai dati   " : "f0 outside the data ";
  const bool outside = st.measuredLoad && st.zsMode == 6 && !st.measuredLoad->covers(st.f0Mhz);
  const bool shown = rowShows(fb, kPromptTitleRow, kStatusCol, note);
  if (outside == shown) return;
  fb.resetViewport();
  if (outside) {
    st.outsideNoteUnder = fb.saveRect(kPromptX0, kNoteY0, kPromptX1, kNoteY1);
    printPromptLine(fb, kPromptTitleRow, note, kWarningColour);
  } else if (st.outsideNoteUnder.width > 0) {
    fb.putRect(kPromptX0, kNoteY0, st.outsideNoteUnder);
  } else {
    printPromptLine(fb, kPromptTitleRow, std::string(note.size(), ' '), fb.textColour());
  }
  fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
}

void interpolateLoad(ProgramState& st) {
  interpolateLoadTable(st.loadTable, st.loadRows, st.f0Mhz, st.zsValue1, st.zsTableX);
}

}  // namespace vtr
