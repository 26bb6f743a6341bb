// Shared set-up of the main-loop tests: a headless platform whose polls can
// be given exactly (no empty polls added between keys, so "keys back to
// back" and "a key right after a cursor key" can be written down), and a
// program that has been started and has a new network with Z0 = 50 ohm and
// f0 = 100 MHz on the screen.
#pragma once

#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../core/scratch_dir.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "platform/headless/headless_platform.h"

namespace vtr::test {

inline const std::string kUp = std::string{'\0', static_cast<char>(72)};
inline const std::string kDown = std::string{'\0', static_cast<char>(80)};
inline const std::string kRight = std::string{'\0', static_cast<char>(77)};

// Polls served one by one from a list before the queue of the headless
// backend: a key string, "" for an empty poll (1 ms of virtual time), or a
// function-key press (which, as on the keyboard, only marks the key).
class ExactPlatform : public HeadlessPlatform {
 public:
  struct Poll {
    std::string key;
    int fkey = 0;
    std::function<void()> action;  // run when reached; takes no poll
  };

  void keys(std::initializer_list<std::string> ks) {
    for (const auto& k : ks) polls_.push_back({k, 0, {}});
  }
  void typed(std::string_view chars) {  // each character one key, back to back
    for (char c : chars) polls_.push_back({std::string(1, c), 0, {}});
  }
  void fkey(int n) { polls_.push_back({"", n, {}}); }
  void idle(int n) {
    for (int i = 0; i < n; ++i) polls_.push_back({"", 0, {}});
  }
  // Runs `f` when the list reaches this point (at the next poll).
  void check(std::function<void()> f) { polls_.push_back({"", 0, std::move(f)}); }
  // Mouse motion (dy positive downwards) and buttons from this point on.
  void mouse(int dx, int dy, int buttons) {
    check([this, dx, dy, buttons] {
      dx_ += dx;
      dy_ += dy;
      buttons_ = buttons;
    });
  }
  bool listEmpty() const { return polls_.empty(); }

  MouseMotion readMouseMotion() override {
    const MouseMotion m{dx_, dy_};
    dx_ = dy_ = 0;
    return m;
  }
  int readMouseButtons() override { return buttons_; }

  std::string pollKey() override {
    while (!polls_.empty() && polls_.front().action) {
      auto f = std::move(polls_.front().action);
      polls_.pop_front();
      f();
    }
    if (polls_.empty()) return HeadlessPlatform::pollKey();  // ends the run
    Poll p = polls_.front();
    polls_.pop_front();
    if (p.fkey != 0) markFunctionKey(p.fkey);
    if (p.key.empty()) extraSeconds_ += kSecondsPerPoll;
    return p.key;
  }
  double clockSeconds() override { return HeadlessPlatform::clockSeconds() + extraSeconds_; }
  // Empty polls pass as time; a key poll ends the pause and stays in the
  // list, a function-key poll ends it marking its key (the press arrives
  // during the pause). A check ends the passing of polls (it runs at the
  // next read), and the pause then takes its whole time.
  void pauseUntilInput(int seconds) override {
    if (functionKeyMarks() != 0) return;
    long left = std::lround(seconds / kSecondsPerPoll);
    for (; left > 0 && !polls_.empty() && !polls_.front().action; --left) {
      const Poll p = polls_.front();
      if (!p.key.empty()) return;
      polls_.pop_front();
      extraSeconds_ += kSecondsPerPoll;
      if (p.fkey != 0) {
        markFunctionKey(p.fkey);
        return;
      }
    }
    if (left > 0) extraSeconds_ += static_cast<double>(left) * kSecondsPerPoll;
  }

 private:
  std::deque<Poll> polls_;
  double extraSeconds_ = 0;
  int dx_ = 0, dy_ = 0, buttons_ = 0;
};

// Runs the main loop until it returns, or until the polls run out
// (nullopt).
inline std::optional<LoopExit> runLoop(ProgramState& st, Platform& io) {
  try {
    return runMainLoop(st, io);
  } catch (const ScriptEnded&) {
    return std::nullopt;
  }
}

// A folder of this test's own (CTest runs tests in parallel) with an English
// configuration and no grid picture; asked for again, the same folder.
inline std::string configDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = testScratchRoot().string() + "/main_loop_" +
                          (info ? std::string(info->test_suite_name()) + "_" + info->name() : "");
  const std::string mk = "mkdir -p '" + dir + "'";
  EXPECT_EQ(std::system(mk.c_str()), 0);
  std::ofstream(dir + "/vtr.cfg") << "299.792, 20, \"\", \"E\", 32, 32, 1, 2, 4, 56\n";
  return dir;
}

// Start-up from configDir(), then a new network: Z0 = 50, f0 = 100.
inline void startProgram(ProgramState& st, ExactPlatform& io) {
  const std::string dir = configDir();
  io.keys({" "});
  io.typed("50\r100\r");
  startUp(st, io, dir);
  startNewNetwork(st, io);
  ASSERT_TRUE(io.listEmpty());
}

// A started program on the exact platform: its state, the platform and
// its screen; run() runs the main loop over the queued keys.
struct Program {
  std::unique_ptr<ProgramState> owned = std::make_unique<ProgramState>();
  ProgramState& st = *owned;
  ExactPlatform io;
  Framebuffer& fb = io.display();
  Program() { startProgram(st, io); }
  std::optional<LoopExit> run() { return runLoop(st, io); }
};

// Keys that add one element through F8: kind, value, connection (if any).
inline void addElement(ExactPlatform& io, char kind, const std::string& value, char conn) {
  io.idle(2);
  io.fkey(8);
  io.idle(2);
  io.typed(std::string(1, kind));
  io.typed(value + "\r");
  if (conn != 0) io.typed(std::string(1, conn));
  io.idle(2);
}

// The text of `len` cells from (row, col).
inline std::string cells(const Framebuffer& fb, int row, int col, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(fb.cellChar(row, col + i));
  return s;
}

inline std::vector<std::uint8_t> screenPixels(const Framebuffer& fb) {
  const std::uint8_t* p = fb.attributes();
  return {p, p + kScreenWidth * kScreenHeight};
}

// Number of screen pixels in which two pictures differ.
inline int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

}  // namespace vtr::test
