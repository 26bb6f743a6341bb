// Load files (.inp) and Touchstone files read by name.
//
// The file is a sequence of items separated by commas, blanks or line ends:
// the row count, then per row the frequency in MHz, R and X in ohm. Nothing
// in it is trusted: items that are missing or give no finite number leave
// the table entry they were meant for as it was. A strict read (the tools)
// refuses such an item instead, naming its line.
#include "rf/load_table_file.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "core/error_policy.h"
#include "core/number_format.h"
#include "core/number_reader.h"
#include "core/regular_file.h"

namespace vtr {

namespace {

// An item longer than this is cut: no number needs more characters, and a
// file of one endless item must not fill the memory.
constexpr std::size_t kItemMax = 256;

bool isLineBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The items of a load file's text, with the line each one starts on.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  // The next item, or nothing at the end of the data. An item ends at a
  // blank, a line end, a comma or the end; a comma after the item (blanks
  // between allowed) is consumed, so two commas in a row enclose an empty
  // item. The DOS end-of-file mark (code 26) ends the data.
  std::optional<std::string> next() {
    constexpr int kEndOfFileMark = 26;
    int c = peek();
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
    if (c == ',') ++at_;
    return item;
  }

  int line() const { return line_; }  // of the last item
  bool cut() const { return cut_; }   // the last item was longer than kItemMax

 private:
  // The character at the reading point (as an unsigned char), or EOF.
  int peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : EOF; }
  // Moves past it; the next one.
  int skip() {
    if (peek() == '\n') ++nextLine_;
    if (at_ < text_.size()) ++at_;
    return peek();
  }
  std::string_view text_;
  std::size_t at_ = 0;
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

LoadFileRead readLoadTable(std::string_view text, LoadTable& table, double& rows, LoadFileItem* strict) {
  ItemReader items(text);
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
  return readLoadTable(file.bytes, table, rows, strict);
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

}  // namespace vtr
