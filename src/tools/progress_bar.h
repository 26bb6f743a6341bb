// A progress bar on standard error for a stage of a tool's run, shown once
// the run has taken more than a second.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

namespace vtr {

// When the program started: the bars count from there.
inline const std::chrono::steady_clock::time_point kProgramStarted = std::chrono::steady_clock::now();

// A bar on standard error for one stage of the run (sweep, copies, each
// output) once the run has taken more than a second.
class ProgressBar {
 public:
  explicit ProgressBar(std::string what) : what_(std::move(what)) {}
  // Whether bars are drawn at all, chosen once from the command line:
  // `forced` (--progress) draws them, `quiet` (-q) leaves them out, else
  // they are drawn only on a terminal, never into a log that standard
  // error is redirected to.
  static void choose(bool quiet, bool forced) {
    drawn_.store(forced || (!quiet && ::isatty(STDERR_FILENO) == 1));
  }
  ~ProgressBar() { endLine(); }
  // Ends the bar's line, so that a message can follow on a line of its own.
  void endLine() {
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
  }
  void operator()(std::size_t done, std::size_t total) {
    if (!drawn_.load(std::memory_order_relaxed)) return;
    if (!shown_ && Clock::now() - kProgramStarted < std::chrono::seconds(1)) return;
    shown_ = true;
    constexpr int kWidth = 40;
    const double share = total == 0 ? 1 : static_cast<double>(done) / static_cast<double>(total);
    const int filled = static_cast<int>(share * kWidth);  // share is 0..1
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r%s [%s] %3d%%", what_.c_str(), bar.c_str(), static_cast<int>(share * 100));
    std::fflush(stderr);
  }

 private:
  using Clock = std::chrono::steady_clock;
  static inline std::atomic<bool> drawn_{true};
  std::string what_;
  bool shown_ = false;
};

}  // namespace vtr
