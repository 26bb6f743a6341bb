// Load file reader and the interpolation of the load at f0.
//
// The file is a sequence of items separated by commas, blanks or line ends:
// the row count, then per row the frequency in MHz, R and X in ohm. Nothing
// in it is trusted: items that are missing or give no finite number leave
// the table entry they were meant for as it was.
#include "editing/load_file.h"

#include <array>
#include <cmath>
#include <fstream>
#include <optional>

#include "core/error_policy.h"
#include "core/number_format.h"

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

// Reads one number into target; a missing item or a value that is not
// finite leaves target unchanged.
void readInto(std::istream& in, double& target) {
  if (const auto item = nextItem(in)) assignIfFinite(target, valueOfFileItem(*item));
}

}  // namespace

void readLoadTable(std::istream& in, LoadTable& table, double& rows) {
  const auto item = nextItem(in);
  if (!item) return;  // no count: the read fails and the old count stays
  double count = valueOfFileItem(*item);
  if (std::isnan(count)) return;
  // Above 200 (infinity included) is taken as 200; a negative count reads no row.
  if (count > kLoadRowsMax) count = kLoadRowsMax;
  if (count < 0) count = 0;
  const int n = toWhole(count, 0, kLoadRowsMax).value_or(0);
  rows = n;
  for (int i = 1; i <= n; ++i) {
    auto& row = table[static_cast<std::size_t>(i)];
    readInto(in, row[0]);
    readInto(in, row[1]);
    readInto(in, row[2]);
  }
}

bool readLoadFile(const std::string& path, LoadTable& table, double& rows) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return false;
  readLoadTable(in, table, rows);
  return true;
}

void interpolateLoadTable(const LoadTable& table, double rows, double f, double& r, double& x) {
  const int n = toWhole(rows, 0, kLoadRowsMax).value_or(0);
  // e: the last row at exactly f; c: the number of rows below f.
  int e = 0;
  int c = 0;
  for (int i = 1; i <= n; ++i) {
    const auto& row = table[static_cast<std::size_t>(i)];
    if (row[0] == f) e = i;
    if (row[0] < f) ++c;
  }
  const auto rowAt = [&](int i) -> const std::array<double, 3>& {
    return table[static_cast<std::size_t>(i)];
  };
  if (e > 0) {
    r = rowAt(e)[1];
    x = rowAt(e)[2];
  } else if (c == 0) {  // below every row (or no rows): the first row
    r = rowAt(1)[1];
    x = rowAt(1)[2];
  } else if (c == n) {  // above every row: the last row
    r = rowAt(n)[1];
    x = rowAt(n)[2];
  } else {
    // t = (f - f_c) / (f_c+1 - f_c); R = t (R_c+1 - R_c) + R_c, X likewise.
    const auto& lo = rowAt(c);
    const auto& hi = rowAt(c + 1);
    double t = 0;  // two rows at one frequency (an unsorted file) give no t
    assignIfFinite(t, (f - lo[0]) / (hi[0] - lo[0]));
    assignIfFinite(r, t * (hi[1] - lo[1]) + lo[1]);
    assignIfFinite(x, t * (hi[2] - lo[2]) + lo[2]);
  }
}

void interpolateLoad(ProgramState& st) {
  interpolateLoadTable(st.loadTable, st.loadRows, st.f0Mhz, st.zsValue1, st.zsTableX);
}

}  // namespace vtr
