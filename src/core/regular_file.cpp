#include "core/regular_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace vtr {

RegularFileRead readRegularFile(const std::string& path, std::size_t limit) {
  RegularFileRead result;
  // Non-blocking, so that opening a FIFO returns at once; the type is then
  // checked on what was opened, not on the name a moment before.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return result;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return result;
  }
  // One byte past the limit tells whether the file goes on.
  std::string bytes(limit < 65536 ? limit + 1 : 65536, '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (have > limit) break;
      // Doubles, but never past limit + 1: with limit 100000 the sizes are 65536, then 100001, and
      // filling that shows the file is longer.
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      result.status = RegularFileRead::Status::ReadError;
      return result;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  result.longer = have > limit;
  // Drops the extra byte, or the unused tail of the buffer.
  bytes.resize(result.longer ? limit : have);
  result.bytes = std::move(bytes);
  result.status = RegularFileRead::Status::Read;
  return result;
}

RegularFileRead::Status readRegularFileInPieces(const std::string& path, std::size_t limit,
                                                const std::function<bool(std::string_view)>& take) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return RegularFileRead::Status::NotOpened;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return RegularFileRead::Status::NotOpened;
  }
  const RegularFileRead::Status status = readStreamInPieces(fd, limit, take);
  ::close(fd);
  return status;
}

RegularFileRead::Status readStreamInPieces(int fd, std::size_t limit,
                                           const std::function<bool(std::string_view)>& take,
                                           const StopCheck& stop) {
  std::string piece(65536, '\0');
  std::size_t given = 0;
  while (given < limit) {
    // A read waits for its bytes through any signal (SA_RESTART): wait
    // here instead, where a request to stop is seen.
    pollfd ready{fd, POLLIN, 0};
    for (int n = 0; (n = ::poll(&ready, 1, 50)) == 0 || (n < 0 && errno == EINTR);) stop.throwIfRequested();
    const std::size_t want = std::min(piece.size(), limit - given);
    const ssize_t n = ::read(fd, piece.data(), want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return RegularFileRead::Status::ReadError;
    if (n == 0) break;
    given += static_cast<std::size_t>(n);
    if (!take(std::string_view(piece.data(), static_cast<std::size_t>(n)))) break;
  }
  return RegularFileRead::Status::Read;
}

bool namesNoRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file gives false.
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace vtr
