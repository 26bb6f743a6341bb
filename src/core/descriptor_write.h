// Writing bytes to an open file descriptor that may belong to someone slow
// (a FIFO, a device, a printer command's pipe): every write is bounded in
// time, and a reader that went away is an error, never the end of the
// program.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>

namespace vtr {

// SIGPIPE would end the program when a reader stops reading. While it is
// held (in this thread), a write to a closed pipe reports EPIPE instead,
// and one raised meanwhile is taken away before the mask is put back.
class SigpipeHeld {
 public:
  SigpipeHeld();
  ~SigpipeHeld();
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool wasPending_ = false;
};

// Writes everything to fd (switched to non-blocking), waiting for the other
// side to take more until `deadline` (a CLOCK_MONOTONIC time in seconds).
// Empty when all was written, else a short reason; "timed out" when the
// deadline passed.
std::string writeAllBefore(int fd, std::string_view bytes, double deadline);

// Seconds on CLOCK_MONOTONIC.
double monotonicSeconds();

}  // namespace vtr
