// The one writer of every output file (net files, CSV, Touchstone, plots,
// PDF pages, screenshots, printer job files). It looks at the name first:
//   - a regular file, or a name not yet taken: the bytes go to a temporary
//     file in the same directory, which is flushed to the disk and renamed
//     over the name only when everything was written, so the file is never
//     left half-written;
//   - a symbolic link: its target is replaced that way, in the target's own
//     directory; the link stays a link;
//   - a device or a FIFO: written into directly, as a shell redirection
//     would (a FIFO without a reader is an error, not a wait);
//   - a directory, a socket or a loop of links: refused.
// Temporary files are named NAME.vtr-part-XXXXXX; ones older than an hour
// (left by a run that was killed between write and rename) are removed
// when a file is next written into their directory.
#pragma once

#include <string>
#include <string_view>

#include "core/stop_check.h"

namespace vtr {

// What stands under an output name.
struct OutputTarget {
  enum class Kind {
    File,     // a regular file or a name not yet taken: replaced whole
    Stream,   // a device or a FIFO: written into directly
    Refused,  // `problem` says why
  };
  Kind kind = Kind::Refused;
  std::string path;     // the name, or the end of its symbolic links
  std::string problem;  // for Refused
};

OutputTarget outputTarget(const std::string& name);

// Whether two names lead to the same file, also through links; names not
// yet taken are the same when they name the same place.
bool sameFile(const std::string& a, const std::string& b);

enum class Overwrite {
  Allowed,  // an existing file is replaced
  Never,    // an existing file (or anything at the name) is kept and the write fails
};

// Writes `bytes` as the whole new content of `path`. On failure returns false
// with a short reason in `error`; the old file (if any) is then unchanged and
// no temporary file is left behind. With Overwrite::Never the write fails
// with `exists` set when the name is taken. A regular file's bytes go out
// in pieces with a check of `stop` before each: a stop fails the write as
// any failure does (error "Interrupted system call").
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         Overwrite overwrite = Overwrite::Allowed, bool* exists = nullptr,
                         const StopCheck& stop = kNeverStop);

// Seconds a device or FIFO may go without taking bytes before the write
// fails.
inline constexpr double kStreamWriteSeconds = 30;

// Age in seconds from which a temporary file of this writer counts as left
// behind.
inline constexpr double kStaleTemporarySeconds = 3600;

// Removes this writer's temporary files in `dir` that are older than
// kStaleTemporarySeconds, regular files of this user only.
void removeStaleTemporaries(const std::string& dir);

}  // namespace vtr
