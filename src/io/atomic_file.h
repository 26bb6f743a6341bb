// Replacing a file so that it is never left half-written: the bytes go to a
// temporary file in the same directory, which is flushed to the disk and
// renamed over the old file only when everything was written.
#pragma once

#include <string>
#include <string_view>

namespace vtr {

// Writes `bytes` as the whole new content of `path`. On failure returns false
// with a short reason in `error`; the old file (if any) is then unchanged and
// no temporary file is left behind.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace vtr
