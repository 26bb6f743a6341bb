// The page picture of a print job in the browser, in place of
// src/io/print_pdf.cpp (Cairo, which draws the PDF in the native programs,
// is not built for the web): the job is decoded by the program's own
// decoder, and the page (web/page_exports.js) draws the decoded page on a
// canvas and stores it as print-NNNN.png beside the job's print-NNNN.prn.
#include <emscripten.h>

#include <string>

#include "io/print_pdf.h"
#include "platform/cp437_text.h"

// clang-format off
EM_JS(void, vtr_page_print_picture, (const char* file, int width, int height, double dpiX, double dpiY,
                                     double top, double left, const std::uint8_t* dots, const char* lines), {
  Module.vtrPage.printPicture(UTF8ToString(file), width, height, dpiX, dpiY, top, left, dots, UTF8ToString(lines));
});
// clang-format on

namespace vtr {

std::string renderPagePdf(const PrintedPage& /*page*/, std::string& error) {
  error = "no PDF pages in the browser";
  return {};
}

bool writeJobPdf(std::string_view job, const std::string& path, std::string& error) {
  PrintedPage page;
  if (!decodePrinterJob(job, page, error)) return false;
  // The text lines as "top<TAB>text" lines, the text in UTF-8.
  std::string lines;
  for (const PrintedLine& l : page.lines) {
    if (!lines.empty()) lines += '\n';
    lines += std::to_string(l.topInches) + '\t' + cp437ToUtf8(l.text, false);
  }
  std::string png = path;
  if (png.size() >= 4 && png.compare(png.size() - 4, 4, ".pdf") == 0) png.replace(png.size() - 4, 4, ".png");
  vtr_page_print_picture(png.c_str(), page.width, page.height, page.dpiX, page.dpiY, page.topInches,
                         page.leftInches, page.dots.data(), lines.c_str());
  return true;
}

}  // namespace vtr
