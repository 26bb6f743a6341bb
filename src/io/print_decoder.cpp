// Decoding of printer jobs: text, ESC/P 9-pin graphics (ESC w, ESC 3,
// ESC Z) and PCL raster graphics (ESC *t#R, ESC &a#C, ESC &k#H, ESC *r#A,
// ESC *b#W, ESC *rB, ESC E).
#include "io/print_decoder.h"

#include <algorithm>

namespace vtr {

namespace {

// Turns the bytes of a printer job back into a page of text lines and black dots. decodePrinterJob
// clears the page, picks the language from the first escape sequence and hands the whole job to
// decodeEscP or decodePcl. Both walk the bytes once, move a cursor as a print head would, and
// gather text until a line end and dots in a DotRows. The dots reach the page only when the job
// decodes to its end. After a form feed parsing goes on, so a malformed command still fails the
// job, but later text and dots are dropped.
constexpr char kEsc = 27;
// The largest picture taken: 20 inches either way at 300 dpi.
constexpr int kMaxDots = 6000;

// Dots set so far, grown as rows and columns arrive.
class DotRows {
 public:
  // The limits are checked before anything grows, so a refused dot leaves the rows as they were.
  bool set(int x, int y) {
    if (x < 0 || y < 0 || x >= kMaxDots || y >= kMaxDots) return false;
    if (static_cast<std::size_t>(y) >= rows_.size()) rows_.resize(static_cast<std::size_t>(y) + 1);
    auto& row = rows_[static_cast<std::size_t>(y)];
    if (static_cast<std::size_t>(x) >= row.size()) row.resize(static_cast<std::size_t>(x) + 1, 0);
    row[static_cast<std::size_t>(x)] = 1;
    width_ = std::max(width_, x + 1);
    return true;
  }
  // A row reached without dots still counts for the height.
  void reach(int y, int x) {
    // Takes a row index, then a column count. Past kMaxDots it clamps where set refuses: blank
    // paper beyond the limit passes, a black dot there fails the job.
    height_ = std::max(height_, std::min(y + 1, kMaxDots));
    width_ = std::max(width_, std::min(x, kMaxDots));
  }
  void into(PrintedPage& page) const {
    page.height = std::max(height_, static_cast<int>(rows_.size()));
    page.width = width_;
    page.dots.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height), 0);
    for (std::size_t y = 0; y < rows_.size(); ++y) {
      // Rows differ in length, but set keeps width_ at least as large as the longest, so each copy
      // stays inside its own line and the rest remains 0.
      std::copy(rows_[y].begin(), rows_[y].end(),
                page.dots.begin() + static_cast<std::ptrdiff_t>(y * static_cast<std::size_t>(page.width)));
    }
  }

 private:
  std::vector<std::vector<std::uint8_t>> rows_;
  int width_ = 0, height_ = 0;
};

bool printable(unsigned char c) { return c >= 32 && c != 127; }

// --- ESC/P ---

bool decodeEscP(std::string_view job, PrintedPage& page, std::string& error) {
  page.language = PrinterLanguage::EscP;
  page.dpiX = 240;
  page.dpiY = 72;
  DotRows dots;
  int y = 0;         // paper position, 1/216 inch
  int spacing = 36;  // line spacing, 1/216 inch (1/6 inch at power-on)
  int x = 0;         // print head, 1/240 inch
  int pictureTop = -1;
  bool pageDone = false;
  std::string text;
  auto endLine = [&] {
    // Records the line at the current y, so callers flush before they add the line spacing.
    if (!text.empty() && !pageDone) page.lines.push_back({y / 216.0, text});
    text.clear();
  };
  std::size_t i = 0;
  auto need = [&](std::size_t n) {
    if (i + n <= job.size()) return true;
    error = "job ends inside an escape sequence";
    return false;
  };
  while (i < job.size()) {
    const auto c = static_cast<unsigned char>(job[i++]);
    if (c == '\r') {
      x = 0;
    } else if (c == '\n') {
      endLine();
      y += spacing;
    } else if (c == '\f') {
      endLine();
      pageDone = true;
    } else if (c == kEsc) {
      if (!need(1)) return false;
      const char cmd = job[i++];
      if (cmd == 'w') {  // double height on / off: text size only
        if (!need(1)) return false;
        ++i;
      } else if (cmd == '3') {
        if (!need(1)) return false;
        spacing = static_cast<unsigned char>(job[i++]);
      } else if (cmd == 'Z') {  // quadruple-density graphics, 240 dpi
        if (!need(2)) return false;
        // Low byte first: 128 and 7 give 128 + 7 * 256 = 1920 columns, one data byte each.
        const int n = static_cast<unsigned char>(job[i]) + 256 * static_cast<unsigned char>(job[i + 1]);
        i += 2;
        if (!need(static_cast<std::size_t>(n))) return false;
        // The first graphics command fixes the picture's origin; later bands are placed relative
        // to it. y starts at 0 and never falls, so -1 can mean "none yet".
        if (pictureTop < 0) {
          pictureTop = y;
          page.topInches = y / 216.0;
          page.leftInches = x / 240.0;
        }
        // One pin row is 216 / 72 = 3 paper units. With a spacing of 24, a line feed moves the
        // next band down 24 / 3 = 8 rows, so bands of 8 pins join without a gap.
        const int row0 = (y - pictureTop) / 3;  // 72 dpi pin rows
        for (int col = 0; col < n; ++col) {
          const auto b = static_cast<unsigned char>(job[i++]);
          // The data byte is already consumed here, which keeps i in step with the job although
          // nothing is drawn.
          if (pageDone) continue;
          dots.reach(row0 + 7, x + col + 1);
          for (int pin = 0; pin < 8; ++pin) {
            // The top pin is the most significant bit: 0x81 sets rows row0 and row0 + 7.
            if ((b & (0x80 >> pin)) != 0 && !dots.set(x + col, row0 + pin)) {
              error = "picture larger than a page";
              return false;
            }
          }
        }
        x += n;
      } else {
        error = "unknown ESC/P command " + std::to_string(static_cast<unsigned char>(cmd));
        return false;
      }
    } else if (printable(c)) {
      text += static_cast<char>(c);
      x += 24;  // 10 characters per inch
    }
  }
  endLine();
  dots.into(page);
  return true;
}

// --- PCL ---

bool decodePcl(std::string_view job, PrintedPage& page, std::string& error) {
  page.language = PrinterLanguage::Pcl;
  DotRows dots;
  double y = 0, x = 0;  // cursor, inches
  double hmi = 0.1;     // column width, inches (10 cpi)
  int resolution = 75;  // raster dpi at power-on
  bool raster = false, pageDone = false, pictureStarted = false;
  int rasterRow = 0;
  std::string text;
  auto endLine = [&] {
    if (!text.empty() && !pageDone) page.lines.push_back({y, text});
    text.clear();
  };
  std::size_t i = 0;
  while (i < job.size()) {
    const auto c = static_cast<unsigned char>(job[i++]);
    if (c == '\r') {
      x = 0;
      continue;
    }
    if (c == '\n') {
      endLine();
      y += 1.0 / 6;
      continue;
    }
    if (c == '\f') {
      endLine();
      pageDone = true;
      continue;
    }
    if (c != kEsc) {
      if (printable(c)) {
        text += static_cast<char>(c);
        x += hmi;
      }
      continue;
    }
    if (i >= job.size()) {
      error = "job ends inside an escape sequence";
      return false;
    }
    const auto c1 = static_cast<unsigned char>(job[i++]);
    if (c1 == 'E') {  // reset: the page is ejected
      endLine();
      // A reset before any picture, such as one that opens a job, leaves the page open.
      if (pictureStarted) pageDone = true;
      raster = false;
      continue;
    }
    if (c1 < 0x21 || c1 > 0x2F || i >= job.size()) {
      error = "unknown PCL command " + std::to_string(c1);
      return false;
    }
    const auto group = static_cast<unsigned char>(job[i++]);
    // Value and parameter pairs; a lower-case parameter letter continues
    // the sequence, an upper-case one ends it.
    for (;;) {
      std::size_t start = i;
      if (i < job.size() && (job[i] == '+' || job[i] == '-')) ++i;
      while (i < job.size() && ((job[i] >= '0' && job[i] <= '9') || job[i] == '.')) ++i;
      const std::string digits(job.substr(start, i - start));
      if (i >= job.size()) {
        error = "job ends inside an escape sequence";
        return false;
      }
      const auto param = static_cast<unsigned char>(job[i++]);
      const bool last = param >= 0x40 && param <= 0x5E;
      if (!last && !(param >= 0x60 && param <= 0x7E)) {
        error = "malformed PCL command";
        return false;
      }
      // Folding to upper case lets one comparison serve both forms: "a1c" within a sequence and
      // "a1C" at its end both give "&aC" after ESC &.
      const char p = static_cast<char>(last ? param : param - 32);
      long value = 0;
      for (char d : digits) {
        if (d == '.') break;
        // No digits give 0, and a fraction is dropped. The cap keeps the value below 10000000, so
        // the later conversions to int cannot overflow.
        if (d >= '0' && d <= '9' && value < 1000000) value = value * 10 + (d - '0');
      }
      const std::string cmd = {static_cast<char>(c1), static_cast<char>(group), p};
      if (cmd == "*tR") {
        if (value != 75 && value != 100 && value != 150 && value != 300 && value != 600) {
          error = "unknown raster resolution";
          return false;
        }
        // The last resolution before the raster starts wins: 300 followed by 150 gives 150.
        if (!raster) resolution = static_cast<int>(value);
      } else if (cmd == "&aC") {
        // Uses the column width in force now: column 1 at the initial 0.1 inch is x = 0.1, and a
        // later &k#H does not move it.
        x = static_cast<double>(value) * hmi;
      } else if (cmd == "&kH") {
        hmi = static_cast<double>(value) / 120.0;
      } else if (cmd == "*rA") {
        endLine();
        // Only the first raster start sets origin and resolution; rows of a later one continue
        // below the earlier rows.
        if (!raster && !pictureStarted) {
          page.topInches = y;
          page.leftInches = value == 1 ? x : 0;
          page.dpiX = page.dpiY = resolution;
          pictureStarted = true;
        }
        raster = true;
      } else if (cmd == "*bW") {
        if (i + static_cast<std::size_t>(value) > job.size()) {
          error = "job ends inside a raster row";
          return false;
        }
        if (raster && !pageDone) {
          // Counts the full row width, 8 dots a byte, so blank rows and margins keep their place
          // in the picture.
          dots.reach(rasterRow, static_cast<int>(value) * 8);
          for (long b = 0; b < value; ++b) {
            const auto byte = static_cast<unsigned char>(job[i + static_cast<std::size_t>(b)]);
            for (int bit = 0; bit < 8; ++bit) {
              if ((byte & (0x80 >> bit)) != 0 && !dots.set(static_cast<int>(b) * 8 + bit, rasterRow)) {
                error = "picture larger than a page";
                return false;
              }
            }
          }
          ++rasterRow;
        }
        // Skips the data even when it was not drawn; otherwise raster bytes would be parsed as
        // commands.
        i += static_cast<std::size_t>(value);
      } else if (cmd == "*rB") {
        raster = false;
      } else {
        error = "unknown PCL command " + cmd;
        return false;
      }
      if (last) break;
    }
  }
  endLine();
  if (!pictureStarted) page.dpiX = page.dpiY = resolution;
  dots.into(page);
  return true;
}

}  // namespace

bool decodePrinterJob(std::string_view job, PrintedPage& page, std::string& error) {
  page = PrintedPage{};
  error.clear();
  // Only the first ESC that has a byte after it decides. A job without one, plain text or empty,
  // goes to decodeEscP.
  for (std::size_t i = 0; i + 1 < job.size(); ++i) {
    if (job[i] != kEsc) continue;
    const char c = job[i + 1];
    if (c == '*' || c == '&' || c == 'E') return decodePcl(job, page, error);
    break;
  }
  return decodeEscP(job, page, error);
}

}  // namespace vtr
