// The headless backend: the shared framebuffer in memory, keys and mouse
// motion from a queue (filled from a key script), a virtual clock, counted
// beeps and captured printer bytes. Waits are counted in polls: every poll
// that finds no key advances the clock by one millisecond.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace vtr {

// Thrown by a poll once the queued input is exhausted: the run ends there.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script exhausted") {}
};

class HeadlessPlatform : public Platform {
 public:
  // Polls without a key before each normally typed key (a person typing).
  static constexpr int kPollsBeforeKey = 2;
  static constexpr double kSecondsPerPoll = 0.001;

  // --- filling the input queue ---
  void queueKey(std::string key);                // "", one char, or NUL + scan code
  void queueKeys(std::string_view chars);        // each character one typed key
  void queueFunctionKey(int n);                  // F1..F10
  void queueRepeat(std::string key, int count);  // back to back, no empty poll between
  void queueFunctionKeyRepeat(int n, int count);
  void queueIdle(int polls);                               // polls that find no key
  void queueMouse(int dx, int dy, int buttons);            // dy positive downwards
  void queueSnapshot(std::string kind, std::string file);  // handed to onSnapshot
  bool inputExhausted() const { return queue_.empty(); }

  // Called when a queued snapshot is reached: (kind, file).
  std::function<void(const std::string&, const std::string&)> onSnapshot;

  // --- Platform ---
  std::string pollKey() override;
  std::string waitKey() override;
  void setKeyRepeat(int code) override {
    keyRepeatCalls_++;
    lastKeyRepeat_ = code;
  }
  MouseMotion readMouseMotion() override;
  int readMouseButtons() override { return buttons_; }
  // Keeps the job's bytes and counts the job; with deliverPrinterJobs(true)
  // the job also goes to the route's destination, as the window program
  // sends it.
  PrinterJob startPrinterJob(std::string bytes, const PrinterRoute& route) override;
  void beep() override { ++beeps_; }
  void pauseSeconds(int seconds) override { clock_ += seconds > 0 ? seconds : 0; }
  // Takes the empty polls owed before the next key as time that has passed
  // and ends at a key (left for the next read) or at a function-key press
  // (which marks its key then). Mouse motion and snapshots are not passed
  // over: the pause then runs its whole time.
  void pauseUntilInput(int seconds) override;
  double clockSeconds() override { return clock_; }
  bool takeCloseRequest() override;

  // --- inspection ---
  int beeps() const { return beeps_; }
  const std::string& printerBytes() const { return printer_; }
  int printerJobs() const { return printerJobs_; }
  void deliverPrinterJobs(bool on) { deliverJobs_ = on; }
  long polls() const { return polls_; }
  int keyRepeatCalls() const { return keyRepeatCalls_; }
  int lastKeyRepeat() const { return lastKeyRepeat_; }
  void requestClose() { closeRequested_ = true; }

 private:
  enum class Kind { Key, FunctionKey, Idle, Mouse, Snapshot };
  struct Event {
    Kind kind;
    int emptyPollsBefore = 0;
    std::string text;  // key, or snapshot kind
    std::string file;  // snapshot file
    int a = 0, b = 0, c = 0;
    long copies = 1;  // a repeated key is one event delivered this many times
  };
  // One of the empty polls owed before the head event (of a non-empty
  // queue) passes: the clock moves on by a poll. False when none is owed.
  bool passOwedEmptyPoll();

  std::deque<Event> queue_;
  int pendingEmpty_ = 0;  // empty polls still owed before the head event
  bool headStarted_ = false;
  long polls_ = 0;
  double clock_ = 0;
  int beeps_ = 0;
  int keyRepeatCalls_ = 0;
  int lastKeyRepeat_ = 32;
  // Motion counters since the last read; they saturate at the 16-bit range
  // of the mouse driver's counters.
  int mouseDx_ = 0, mouseDy_ = 0, buttons_ = 0;
  bool closeRequested_ = false;
  std::string printer_;
  int printerJobs_ = 0;
  bool deliverJobs_ = false;
};

}  // namespace vtr
