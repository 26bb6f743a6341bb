// The page picture of a print job in the browser: Cairo, which draws it in
// the native programs, is not built for the web, so the web program keeps
// the job file (print-NNNN.prn in the data directory) and makes no PDF.
// Used by web/CMakeLists.txt in place of src/io/print_pdf.cpp.
#include "io/print_pdf.h"

namespace vtr {

std::string renderPagePdf(const PrintedPage& /*page*/, std::string& error) {
  error = "no PDF pages in the browser";
  return {};
}

// The job itself has been delivered; the missing page picture is no
// failure of the print.
bool writeJobPdf(std::string_view /*job*/, const std::string& /*path*/, std::string& /*error*/) {
  return true;
}

}  // namespace vtr
