// Delivery of printer jobs: numbered job files, a device or file appended
// to, or a command that takes the job on its standard input.
#include "platform/printer_sink.h"

#include "core/atomic_file.h"
#include "core/descriptor_write.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace vtr {

namespace {

PrinterJobResult failure(std::string why) { return PrinterJobResult{false, std::move(why), {}}; }

// Waits for the child; after `timeout` seconds it is killed.
int waitChild(pid_t pid, int timeout, bool& timedOut) {
  int status = 0;
  timedOut = false;
  for (int waited = 0;; ++waited) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return -1;
    if (waited >= timeout * 100) {
      timedOut = true;
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return status;
    }
    const timespec tick{0, 10'000'000};  // 10 ms
    nanosleep(&tick, nullptr);
  }
}

bool exists(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0;
}

}  // namespace

PrinterJobResult writeNumberedJob(const std::string& dataPath, std::string_view bytes) {
  for (int n = 1; n <= 999999; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", n);
    const std::string stem = dataPath + "print-" + number;
    if (exists(stem + ".pdf")) continue;
    const std::string path = stem + ".prn";
    // An earlier job (or anyone else's file) is never overwritten.
    std::string error;
    bool taken = false;
    if (writeFileAtomically(path, bytes, error, Overwrite::Never, &taken)) return PrinterJobResult{true, {}, path};
    if (taken) continue;
    return failure(error);
  }
  return failure("no free job number");
}

PrinterJobResult appendToDevice(const std::string& path, std::string_view bytes) {
  SigpipeHeld held;
  // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of
  // holding the program in open(); a device that is slow to take bytes is
  // waited for by the timed write.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return failure(std::strerror(errno));
  std::string error = writeAllBefore(fd, bytes, monotonicSeconds() + kPrinterCommandTimeout);
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  if (!error.empty()) return failure(error);
  return {};
}

PrinterJobResult pipeToCommand(const std::string& command, std::string_view bytes) {
  if (command.empty()) return failure("no printer command");
  SigpipeHeld held;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return failure(std::strerror(errno));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);  // dup2 clears close-on-exec
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, pipeSig;
  sigemptyset(&none);
  sigemptyset(&pipeSig);
  sigaddset(&pipeSig, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &pipeSig);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // The configured command is the only text given to the shell; the job
  // itself travels on the pipe.
  std::string shell = "sh", dashC = "-c", cmd = command;
  char* argv[] = {shell.data(), dashC.data(), cmd.data(), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    return failure(std::string("cannot start the printer command: ") + std::strerror(spawned));
  }

  const std::string writeError = writeAllBefore(fds[1], bytes, monotonicSeconds() + kPrinterCommandTimeout);
  ::close(fds[1]);
  bool timedOut = false;
  const int status = waitChild(pid, kPrinterCommandTimeout, timedOut);
  if (timedOut) return failure("printer command did not finish");
  if (status < 0) return failure("printer command lost");
  if (WIFSIGNALED(status)) return failure("printer command ended by signal " + std::to_string(WTERMSIG(status)));
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return failure("printer command not found");
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    return failure("printer command failed with status " + std::to_string(WEXITSTATUS(status)));
  }
  if (!writeError.empty()) return failure("printer command did not take the job: " + writeError);
  return {};
}

PrinterJobResult PrinterSink::deliver(const PrinterRoute& route) {
  std::string job;
  job.swap(job_);
  const std::string& d = route.destination;
  if (d.empty()) return writeNumberedJob(route.dataPath, job);
  if (d[0] == '|') return pipeToCommand(d.substr(1), job);
  return appendToDevice(d, job);
}

}  // namespace vtr
