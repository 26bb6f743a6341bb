// Reading the files the user names or edits (configuration, grid picture,
// net files, load files): only a regular file is read. A directory, a FIFO
// (whose opening would wait for a writer) or a device (which may never end)
// under the name is a file that cannot be opened, so no reader waits for
// ever or reads without end.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/stop_check.h"

namespace vtr {

struct RegularFileRead {
  enum class Status {
    Read,       // bytes holds the file, or its first `limit` bytes
    NotOpened,  // missing, no permission, or no regular file
    ReadError,  // opened, but reading failed
  };
  Status status = Status::NotOpened;
  std::string bytes;
  bool longer = false;  // the file goes on past `limit`

  bool read() const { return status == Status::Read; }
};

// Reads at most `limit` bytes of the regular file at path.
RegularFileRead readRegularFile(const std::string& path, std::size_t limit);

// Reads the regular file at path in pieces, giving each to `take`, until
// the file ends, `take` returns false or `limit` bytes were given; the
// status as above (Read also when `take` stopped the reading). For a file
// whose reader keeps only what it needs (a net file), so no length of a
// file is held in memory.
RegularFileRead::Status readRegularFileInPieces(const std::string& path, std::size_t limit,
                                                const std::function<bool(std::string_view)>& take);

// The same from a stream already open (standard input: a pipe, a
// terminal, a redirected file or device), read until it ends, `take`
// returns false or `limit` bytes were given: Read or ReadError. The
// descriptor stays open. While no byte comes (a terminal, a silent
// writer) `stop` is checked every 50 ms and throws Stopped.
RegularFileRead::Status readStreamInPieces(int fd, std::size_t limit,
                                           const std::function<bool(std::string_view)>& take,
                                           const StopCheck& stop = kNeverStop);

// Whether something other than a regular file stands under the name (a
// directory, a FIFO, a device): for a message more telling than "cannot be
// opened". A missing name is false.
bool namesNoRegularFile(const std::string& path);

}  // namespace vtr
