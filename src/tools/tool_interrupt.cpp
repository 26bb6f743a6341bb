/*
 * A process-wide atomic flag links the signal handler to the computation: the handler only sets
 * it, and the run polls it through the StopCheck and unwinds with Stopped. The flag, not the
 * exception, decides at the end whether the files are removed. Nothing here clears it, so one
 * interrupt holds for the rest of the process.
 */
#include "tools/tool_interrupt.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "tools/standard_output.h"

namespace vtr {

namespace {

// Lock-free, so the handler may set it.
std::atomic<bool> gInterrupt{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int) { gInterrupt.store(true); }

}  // namespace

const StopCheck& catchInterrupts() {
  static const StopCheck check(&gInterrupt);
  struct sigaction before {};
  // A null new action only reads the present disposition, leaving it unchanged for the test below.
  sigaction(SIGINT, nullptr, &before);
  // A SIGINT the caller ignores (nohup, a background job) stays ignored.
  if (before.sa_handler == SIG_IGN) return check;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  return check;
}

bool interrupted() { return gInterrupt.load(); }

int interruptedRun(const char* program, const std::vector<std::string>& written) {
  for (const std::string& path : written) std::remove(path.c_str());
  std::fprintf(stderr, "%s: interrupted; nothing written\n", program);
  return kExitInterrupted;
}

int runInterruptibly(const char* program, std::vector<std::string>& written,
                     const std::function<int(const StopCheck&)>& run) {
  const StopCheck& stop = catchInterrupts();
  int code = kExitInterrupted;
  try {
    code = run(stop);
  } catch (const Stopped&) {}
  // Flushing comes before the flag is read, so a Ctrl-C during the flush still counts; a 1 from a
  // failed flush then gives way to 130.
  code = stdoutWritten(program, code);
  return interrupted() ? interruptedRun(program, written) : code;
}

}  // namespace vtr
