// The one writer of every output file (net files, CSV, Touchstone, plots,
// PDF pages, screenshots, printer job files). It looks at the name first:
//   - a regular file, or a name not yet taken: the bytes go to a temporary
//     file in the same directory, which is flushed to the disk and renamed
//     over the name only when everything was written, so the file is never
//     left half-written;
//   - a symbolic link: its target is replaced that way, in the target's own
//     directory; the link stays a link. As the kernel's protected_symlinks
//     rule has it, a link in a sticky folder writable by all is followed
//     only when it belongs to the user or to the folder's owner, else the
//     name is refused;
//   - a device or a FIFO: written into directly, as a shell redirection
//     would (a FIFO without a reader is an error, not a wait);
//   - a directory, a socket or a loop of links: refused.
// A name that must not be taken (Overwrite::Never, numbered files) is given
// to the complete temporary file by link(2), which fails when the name
// exists: the name appears only with its whole content.
// Temporary files are named NAME.vtr-part-XXXXXX; ones older than an hour
// (left by a run that was killed between write and rename) are removed
// when a file is next written into their directory.
#pragma once

#include <functional>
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

// The same for content made while it is written: produce(put) calls
// put(piece) for each piece in order and returns true once it has given
// the last one (false: the content is not complete, and nothing is
// published). put returns false when the piece could not be written (a
// failure, or `stop`); produce should then stop. The file is replaced as a
// whole as above, so a large output never has to be held in memory at once.
using ByteProducer = std::function<bool(const std::function<bool(std::string_view)>& put)>;
bool writeFileAtomically(const std::string& path, const ByteProducer& produce, std::string& error,
                         Overwrite overwrite = Overwrite::Allowed, bool* exists = nullptr,
                         const StopCheck& stop = kNeverStop);

// The reason given when produce returns false without a failed write.
inline constexpr std::string_view kNotFinished = "the output was not finished";

// The reason given when a name (or every name offered) is taken.
inline constexpr std::string_view kNameTaken = "the file exists";

// Writes `bytes` as a new file under the first name `nextName` gives that
// nothing stands under (not even a link); `nextName` is called again after
// each taken name and returns an empty string when there is none left. All
// names lie in one directory. Returns the name written, or an empty string
// with a reason in `error` (kNameTaken when every name was taken); no
// temporary file is left behind either way.
std::string writeFileUnderFreeName(const std::function<std::string()>& nextName, std::string_view bytes,
                                   std::string& error, const StopCheck& stop = kNeverStop);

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
