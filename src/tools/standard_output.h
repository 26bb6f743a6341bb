// The end of a command-line program's run: what it printed must have
// reached standard output.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vtr {

// `code`, or 1 after a line "PROGRAM: standard output: ..." on standard
// error when standard output could not take what was printed (a full disk,
// a closed pipe): the output is then not all there.
inline int stdoutWritten(const char* program, int code) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return code;
  std::fprintf(stderr, "%s: standard output: %s\n", program,
               !flushed && errno != 0 ? std::strerror(errno) : "write error");
  return 1;
}

}  // namespace vtr
