// The page picture of a printer job: a one-page PDF, drawn with Cairo, that
// shows the decoded job as the printer puts it on paper (US Letter): the
// text lines in a monospaced font at 10 characters per inch and the picture
// at the printer's physical size.
#pragma once

#include <string>

#include "io/print_decoder.h"

namespace vtr {

// The PDF file's bytes; empty, with a reason in `error`, when Cairo fails.
std::string renderPagePdf(const PrintedPage& page, std::string& error);

// Decodes `job` and writes its page picture to `path` (replacing the file
// as a whole). False with a reason in `error`.
bool writeJobPdf(std::string_view job, const std::string& path, std::string& error);

}  // namespace vtr
