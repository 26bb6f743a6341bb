// A request to stop a long computation (Ctrl-C), checked by the engines at
// the boundaries of their chunks of work: at least every few tens of
// milliseconds of work, never per point. Where it comes from is the
// caller's business, not the engine's:
//   - a flag that something else sets, such as a tool's SIGINT handler;
//   - a question that only the thread which made the check may ask, such
//     as the Python module's PyErr_CheckSignals (it needs the GIL and runs
//     the interpreter's handlers, on the main thread only). Workers read
//     the answer; the asking thread asks at most every kAskInterval.
// A stopped engine throws Stopped, which unwinds to the caller: whatever the
// computation had filled in is abandoned.
#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

namespace vtr {

// Thrown by a computation that stopped on request.
struct Stopped : std::exception {
  const char* what() const noexcept override { return "stopped on request"; }
};

class StopCheck {
 public:
  // Shortest time between two questions of `ask`.
  static constexpr std::chrono::milliseconds kAskInterval{20};

  // Never stops.
  StopCheck() = default;
  // Stops once `*flag` is set (it must outlive the check).
  explicit StopCheck(const std::atomic<bool>* flag) : flag_(flag) {}
  // Stops once `ask`, asked on the thread that makes this check, says so.
  explicit StopCheck(std::function<bool()> ask) : ask_(std::move(ask)), owner_(std::this_thread::get_id()) {}
  StopCheck(const StopCheck&) = delete;
  StopCheck& operator=(const StopCheck&) = delete;

  // On any thread: whether the computation is to stop. Cheap (an atomic
  // load) except on the owning thread, where it asks now and then.
  bool requested() const {
    if (stopped_.load(std::memory_order_relaxed)) return true;
    if (flag_ && flag_->load(std::memory_order_relaxed)) return true;
    if (ask_ && std::this_thread::get_id() == owner_) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastAsked_ >= kAskInterval) {
        lastAsked_ = now;
        if (ask_()) stopped_.store(true, std::memory_order_relaxed);
      }
    }
    return stopped_.load(std::memory_order_relaxed);
  }
  void throwIfRequested() const {
    if (requested()) throw Stopped{};
  }

 private:
  const std::atomic<bool>* flag_ = nullptr;
  std::function<bool()> ask_;
  std::thread::id owner_{};
  mutable std::chrono::steady_clock::time_point lastAsked_{};
  mutable std::atomic<bool> stopped_{false};
};

// The check of computations that nobody stops.
inline const StopCheck kNeverStop{};

}  // namespace vtr
