// Ctrl-C in the command-line tools (vtr-eval, vtr-match): SIGINT sets a flag
// that the long computations check between chunks of their work (through a
// StopCheck of it); the run then ends with exit code 130, a short message,
// and none of its outputs left behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/stop_check.h"

namespace vtr {

inline constexpr int kExitInterrupted = 130;

// Installs the SIGINT handler and returns the check of its flag. System
// calls go on (SA_RESTART), so a file being written is written whole; a
// second SIGINT ends the program at once, as without the handler. A SIGINT
// that the program was started ignoring stays ignored.
const StopCheck& catchInterrupts();

// Whether SIGINT came since catchInterrupts.
bool interrupted();

// Removes `written` (the files the run wrote), says "PROGRAM: interrupted;
// nothing written" on standard error, and returns kExitInterrupted.
int interruptedRun(const char* program, const std::vector<std::string>& written);

// A tool's run with Ctrl-C caught: run(stop), which adds the files it
// writes to `written` and may throw Stopped; its exit code with standard
// output checked (stdoutWritten), or after a Ctrl-C at any time before it
// returned, interruptedRun's (its files removed).
int runInterruptibly(const char* program, std::vector<std::string>& written,
                     const std::function<int(const StopCheck&)>& run);

}  // namespace vtr
