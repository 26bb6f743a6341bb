// Delivery of printer jobs: numbered job files, a device or file appended
// to, or a command that takes the job on its standard input, run in its own
// process group under one deadline, its output drained and its last lines
// kept.
#include "platform/printer_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/atomic_file.h"
#include "core/descriptor_write.h"

extern char** environ;

namespace vtr {

namespace {

PrinterJobResult failure(std::string why) { return PrinterJobResult{false, std::move(why), {}}; }

// The last kCommandOutputLines lines of `tail` (a line cut short at the front
// by the tail's size counts too), control characters as '?', blank lines
// and trailing blanks dropped.
std::string lastLines(const std::string& tail) {
  std::vector<std::string> lines(1);
  for (const char c : tail) {
    if (c == '\n' || c == '\r') {
      lines.emplace_back();
    } else {
      const auto u = static_cast<unsigned char>(c);
      lines.back() += u < 32 || u == 127 ? '?' : c;
    }
  }
  std::vector<std::string> kept;
  for (auto it = lines.rbegin(); it != lines.rend() && kept.size() < kCommandOutputLines; ++it) {
    it->erase(it->find_last_not_of(' ') + 1);
    if (!it->empty()) kept.insert(kept.begin(), *it);
  }
  std::string out;
  for (const std::string& line : kept) out += (out.empty() ? "" : "\n") + line;
  return out;
}

bool exists(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0;
}

}  // namespace

PrinterJobResult writeNumberedJob(const std::string& dataPath, std::string_view bytes) {
  // The first number whose .prn and .pdf are both free; an earlier job (or
  // anyone else's file) is never overwritten, and the name appears only
  // with the whole job.
  int n = 0;
  const auto nextName = [&]() -> std::string {
    while (++n <= 999999) {
      char number[16];
      std::snprintf(number, sizeof number, "%04d", n);
      const std::string stem = dataPath + "print-" + number;
      if (!exists(stem + ".pdf")) return stem + ".prn";
    }
    return {};
  };
  std::string error;
  const std::string path = writeFileUnderFreeName(nextName, bytes, error);
  if (!path.empty()) return PrinterJobResult{true, {}, path};
  return failure(error == kNameTaken ? "no free job number" : error);
}

PrinterJob::PrinterJob(const PrinterRoute& route, std::string bytes) : bytes_(std::move(bytes)) {
  const std::string& d = route.destination;
  if (d.empty()) {
    result_ = writeNumberedJob(route.dataPath, bytes_);
  } else if (d[0] != '|') {
    deadline_ = monotonicSeconds() + route.deadlineSeconds;
    openDevice(d);
  } else {
    deadline_ = monotonicSeconds() + route.deadlineSeconds;
    start(d.substr(1));
  }
}

void PrinterJob::openDevice(const std::string& path) {
  // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of
  // holding the program in open(); a device that is slow to take bytes is
  // fed by advance() like a command.
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd_ < 0) {
    result_ = failure(std::strerror(errno));
    return;
  }
  running_ = true;
}

PrinterJob PrinterJob::finishedWith(PrinterJobResult result) {
  PrinterJob job;
  job.result_ = std::move(result);
  return job;
}

PrinterJob::PrinterJob(PrinterJob&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      sent_(other.sent_),
      pid_(std::exchange(other.pid_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      outFd_(std::exchange(other.outFd_, -1)),
      outputTail_(std::move(other.outputTail_)),
      reaper_(std::move(other.reaper_)),
      running_(std::exchange(other.running_, false)),
      deadline_(other.deadline_),
      writeError_(std::move(other.writeError_)),
      result_(std::move(other.result_)) {}

PrinterJob& PrinterJob::operator=(PrinterJob&& other) noexcept {
  if (this != &other) {
    if (!finished()) cancel();
    bytes_ = std::move(other.bytes_);
    sent_ = other.sent_;
    pid_ = std::exchange(other.pid_, -1);
    fd_ = std::exchange(other.fd_, -1);
    outFd_ = std::exchange(other.outFd_, -1);
    outputTail_ = std::move(other.outputTail_);
    reaper_ = std::move(other.reaper_);
    running_ = std::exchange(other.running_, false);
    deadline_ = other.deadline_;
    writeError_ = std::move(other.writeError_);
    result_ = std::move(other.result_);
  }
  return *this;
}

PrinterJob::~PrinterJob() {
  if (!finished()) cancel();
}

void PrinterJob::start(const std::string& command) {
  if (command.empty()) {
    result_ = failure("no printer command");
    return;
  }
  int fds[2], out[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result_ = failure(std::strerror(errno));
    return;
  }
  // Its standard output and error come back to the job, which keeps only
  // their last lines: a command that writes without end fills nothing.
  if (::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0) {
    result_ = failure(std::strerror(errno));
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  // The write end blocks as usual for the command.
  const int outFlags = ::fcntl(out[1], F_GETFL);
  if (outFlags >= 0) ::fcntl(out[1], F_SETFL, outFlags & ~O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);  // dup2 clears close-on-exec
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, pipeSig;
  sigemptyset(&none);
  sigemptyset(&pipeSig);
  sigaddset(&pipeSig, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &pipeSig);
  // A process group of its own (group id = the shell's pid): everything
  // the command starts can be stopped with it.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  // The configured command is the only text given to the shell; the job
  // itself travels on the pipe.
  std::string shell = "sh", dashC = "-c", cmd = command;
  char* argv[] = {shell.data(), dashC.data(), cmd.data(), nullptr};
  pid_t pid = 0;
  // Orphans of the command that left its group come to this process.
  reaper_.arm();
  const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(fds[1]);
    ::close(out[0]);
    reaper_.release();
    result_ = failure(std::string("cannot start the printer command: ") + std::strerror(spawned));
    return;
  }
  pid_ = pid;
  fd_ = fds[1];
  outFd_ = out[0];
  running_ = true;
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  if (bytes_.empty()) closePipe();
}

void PrinterJob::closePipe() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void PrinterJob::drainOutput(std::size_t limit) {
  char buf[65536];
  for (std::size_t taken = 0; outFd_ >= 0 && taken < limit;) {
    const ssize_t n = ::read(outFd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {  // every writer has gone (or the pipe failed)
      ::close(std::exchange(outFd_, -1));
      return;
    }
    taken += static_cast<std::size_t>(n);
    outputTail_.append(buf, static_cast<std::size_t>(n));
    if (outputTail_.size() > kCommandOutputBytes)
      outputTail_.erase(0, outputTail_.size() - kCommandOutputBytes);
  }
}

void PrinterJob::stop(PrinterJobResult result) {
  closePipe();
  if (pid_ >= 0) {
    // The shell is not reaped before the group is killed: while it is a
    // zombie its pid (the group id) cannot be taken by another process.
    ::kill(-pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
  }
  // What left the group goes too; then no writer of the output pipe is
  // left, and what is in it is the command's last word.
  reaper_.release();
  drainOutput(1 << 20);
  if (outFd_ >= 0) ::close(std::exchange(outFd_, -1));
  result.output = lastLines(outputTail_);
  running_ = false;
  result_ = std::move(result);
}

void PrinterJob::ended(bool signalled, int code) {
  PrinterJobResult r;
  if (signalled) {
    r = failure("printer command ended by signal " + std::to_string(code));
  } else if (code == 127) {
    r = failure("printer command not found");
  } else if (code != 0) {
    r = failure("printer command failed with status " + std::to_string(code));
  } else if (!writeError_.empty() || sent_ < bytes_.size()) {
    r = failure("printer command did not take the job" + (writeError_.empty() ? "" : ": " + writeError_));
  }
  stop(std::move(r));  // what the shell left running ends with it
}

void PrinterJob::advance(double seconds) {
  if (finished()) return;
  SigpipeHeld held;
  const double until = monotonicSeconds() + (seconds > 0 ? seconds : 0);
  for (;;) {
    // Feed the pipe as far as it takes bytes now.
    while (fd_ >= 0 && sent_ < bytes_.size()) {
      const ssize_t n = ::write(fd_, bytes_.data() + sent_, bytes_.size() - sent_);
      if (n > 0) {
        sent_ += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
          writeError_ = n < 0 ? std::strerror(errno) : "nothing written";
          closePipe();
        }
        break;
      }
    }
    drainOutput(1 << 20);
    if (pid_ < 0) {
      // A device: done when it has every byte, or failed.
      if (!writeError_.empty()) {
        stop(failure(writeError_));
        return;
      }
      if (sent_ == bytes_.size()) {
        const bool closed = ::close(std::exchange(fd_, -1)) == 0;
        stop(closed ? PrinterJobResult{} : failure(std::strerror(errno)));
        return;
      }
    } else {
      if (fd_ >= 0 && sent_ == bytes_.size()) closePipe();  // the end of the job: EOF for the command
      // Has the shell ended? (Looked at without reaping it.)
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == pid_) {
        ended(info.si_code != CLD_EXITED, info.si_status);
        return;
      }
    }
    const double now = monotonicSeconds();
    if (now >= deadline_) {
      stop(failure(pid_ >= 0 ? "printer command did not finish" : "printer does not take the job"));
      return;
    }
    if (now >= until) return;
    // Wait for room in the pipe or, once it is closed, a little while for
    // the command to end.
    // Output to read wakes the wait too.
    const double wait = std::min({until, deadline_, now + 0.01}) - now;
    pollfd p[2];
    nfds_t n = 0;
    if (fd_ >= 0) p[n++] = pollfd{fd_, POLLOUT, 0};
    if (outFd_ >= 0) p[n++] = pollfd{outFd_, POLLIN, 0};
    ::poll(p, n, static_cast<int>(std::ceil(wait * 1000)));
  }
}

void PrinterJob::cancel() {
  if (finished()) return;
  PrinterJobResult r = failure("printer job cancelled");
  r.cancelled = true;
  stop(std::move(r));
}

PrinterJobResult deliverPrinterJob(const PrinterRoute& route, std::string bytes) {
  PrinterJob job(route, std::move(bytes));
  while (!job.finished()) job.advance(1);
  return job.result();
}

}  // namespace vtr
