/*
 * Writes a whole byte string to a descriptor that may be slow to take it, up to a deadline on the
 * monotonic clock. A caller holds the signal guard around such writes, so a vanished reader gives
 * EPIPE instead of SIGPIPE.
 */
#include "core/descriptor_write.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace vtr {

SigpipeHeld::SigpipeHeld() {
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
}

SigpipeHeld::~SigpipeHeld() {
  // Drained before the mask is restored, since unblocking would deliver it; one pending beforehand
  // is left.
  if (!wasPending_) {
    const timespec zero{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {}
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

double monotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string writeAllBefore(int fd, std::string_view bytes, double deadline) {
  const int flags = fcntl(fd, F_GETFL);
  // In blocking mode a full pipe would hold write() past the deadline.
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const double left = deadline - monotonicSeconds();
      if (!(left > 0)) return "timed out";
      // Milliseconds to wait, at most a minute per poll (no conversion
      // of an out-of-range value).
      const int ms = left > 60 ? 60000 : static_cast<int>(std::ceil(left * 1000));
      // Rounded up: 0.2 ms left waits 1 ms, where 0 would spin.
      pollfd p{fd, POLLOUT, 0};
      const int r = ::poll(&p, 1, ms);
      if (r < 0 && errno != EINTR) return std::strerror(errno);
      // After a timeout too, write() is tried once more before the deadline check.
      continue;
    }
    return n < 0 ? std::strerror(errno) : "nothing written";
  }
  return {};
}

}  // namespace vtr
