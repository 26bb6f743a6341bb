// A decoder of the printer jobs this program sends: plain text lines, and
// exactly the ESC/P 9-pin graphics and PCL raster commands of the hardcopy.
// It turns a job back into what lands on the paper: the text lines at
// their heights and the dots of the picture at the printer's resolution.
// The page picture of every numbered job and the tests are made from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vtr {

enum class PrinterLanguage { EscP, Pcl };

struct PrintedLine {
  double topInches = 0;  // top of the line from the top of the page
  std::string text;      // printable bytes, code page 437
};

struct PrintedPage {
  PrinterLanguage language = PrinterLanguage::EscP;
  std::vector<PrintedLine> lines;  // text, in the order printed
  // The picture: width x height dots, row by row, 1 = black.
  int width = 0, height = 0;
  double dpiX = 0, dpiY = 0;
  double topInches = 0, leftInches = 0;  // where the picture's first dot lands
  std::vector<std::uint8_t> dots;

  bool dot(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)] != 0;
  }
};

// Decodes one job. The language is the one of its first escape sequence
// (ESC w or ESC 3: Epson; ESC * or ESC &: PCL). False, with a reason in
// `error`, for a command outside the decoded set or a truncated one.
bool decodePrinterJob(std::string_view job, PrintedPage& page, std::string& error);

}  // namespace vtr
