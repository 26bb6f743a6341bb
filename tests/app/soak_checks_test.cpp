// The checks of the random-key soak catch the faults they are there for,
// and a short soak of a few seeds passes them all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "../core/scratch_dir.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "chart/chart_frame.h"
#include "soak/soak_driver.h"

namespace vtr {
namespace {

// A program after start-up and a new network, between two passes.
struct Started {
  // Held through a pointer so that each case can clone *st into a state of its own and leave this
  // one as start-up left it.
  std::unique_ptr<ProgramState> st = std::make_unique<ProgramState>();
  HeadlessPlatform io;
  Started() {
    const std::string dir = test::testScratchRoot().string() + "/soak_checks";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/vtr.cfg") << "299.792, 20, \"" << dir << "/\", \"E\", 32, 32, 1, 2, 4, 56\n";
    // All keys are queued before either call, since both read from the same io. The blank ends the
    // title screen, and "50" and "100", each closed by Enter, are left for the new network's
    // prompts. The "E" in the file keeps the language screen from taking any of them.
    io.queueKeys(" 50\r100\r");
    startUp(*st, io, dir);
    startNewNetwork(*st, io);
  }
};

TEST(SoakChecks, StateFaultNamesTheBrokenInvariant) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // breakIt is a plain function pointer, which only a lambda without captures converts to, so the
  // NaN comes in as an argument instead of being captured.
  const struct {
    const char* name;
    void (*breakIt)(ProgramState& st, double nan);
    const char* says;
  } kCases[] = {
      {"NaN in a node", [](ProgramState& st, double n) { st.nodeGamma[3][1] = n; }, "nodeGamma[3][1]"},
      {"infinite cursor", [](ProgramState& st, double) { st.cursorX = INFINITY; }, "cursorX"},
      {"NaN in a stored arc", [](ProgramState& st, double n) { st.arcPixels[1][7] = n; }, "arcPixels[1][7]"},
      {"nine elements", [](ProgramState& st, double) { st.elemCount = 9; }, "elemCount"},
      {"a fraction of an element", [](ProgramState& st, double) { st.elemCount = 1.5; }, "elemCount"},
      {"more marks than rows",
       [](ProgramState& st, double) { st.markCount = double(st.markList.size()) + 1; }, "markCount"},
      {"cursor off the chart", [](ProgramState& st, double) { st.cursorY = 347; }, "cursorY"},
      {"a tuning step of 5", [](ProgramState& st, double) { st.tuneStep = 5; }, "tuneStep"},
      {"a counted row without a kind",
       [](ProgramState& st, double) {
         // The count of 1 is what brings row 1 under the check; its kind of 0 is then the fault.
         st.elemCount = 1;
         st.elemData[1][0] = 0;
       },
       "elemData[1][0]"},
  };
  Started p;
  // The untouched state must be faultless first, otherwise a case below could match a fault it did
  // not cause.
  ASSERT_EQ(soak::stateFault(*p.st), "");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto st = std::make_unique<ProgramState>(*p.st);
    c.breakIt(*st, nan);
    // An empty answer fails here too, since the field name cannot be found in it.
    EXPECT_NE(soak::stateFault(*st).find(c.says), std::string::npos) << soak::stateFault(*st);
  }
  // A net file may count a row that says "no element".
  auto loaded = std::make_unique<ProgramState>(*p.st);
  // This is the same state as the last case of the table, but with true as second argument it has
  // to pass.
  loaded->elemCount = 1;
  loaded->elemData[1][0] = 0;
  EXPECT_EQ(soak::stateFault(*loaded, true), "");
}

TEST(SoakChecks, ScreenChecksSeeOnePixelAndOneCell) {
  Started p;
  Framebuffer& fb = p.io.display();
  ASSERT_EQ(soak::screenFault(*p.st, fb), "");
  // Taken before any drawing; fb is a reference to the live screen, so later snapshots see each
  // change made through it.
  const soak::Snapshot before = soak::takeSnapshot(fb);
  EXPECT_EQ(soak::snapshotDiff(before, soak::takeSnapshot(fb)), "");

  fb.resetViewport();
  // XOR with 1 changes the colour whatever it was, for example 14 to 15, and the same XOR two
  // lines down brings 14 back. The text check then starts from an unchanged screen.
  fb.setPixel(100, 200, fb.screenPixel(100, 200) ^ 1);
  EXPECT_EQ(soak::snapshotDiff(before, soak::takeSnapshot(fb)), "1 pixels changed in (100,200)-(100,200)");
  fb.setPixel(100, 200, fb.screenPixel(100, 200) ^ 1);
  fb.printText(25, 61, "X", 15);  // over the bottom line
  setChartViewport(fb);
  EXPECT_NE(soak::snapshotDiff(before, soak::takeSnapshot(fb)).find("first at row 25 column 61"),
            std::string::npos);
  EXPECT_NE(soak::screenFault(*p.st, fb).find("bottom line"), std::string::npos);
}

TEST(SoakChecks, NetFileDiffAllowsTheLastOfSixteenDigitsOnly) {
  // A step of one in the sixteenth digit passes, even across a power of ten as from 1E-098 to
  // 9.999999999999999E-099. A step in the last of only fifteen digits fails, as do 0 against
  // 1E-300, a changed letter and a missing line.
  const struct {
    const char* saved;
    const char* again;
    bool same;
  } kCases[] = {
      {"VTRNET-01\r\n 1 \r\nI\r\n", "VTRNET-01\r\n 1 \r\nI\r\n", true},
      {" 1E-098 \r\n", " 9.999999999999999E-099 \r\n", true},
      {" 1.234567890123456 \r\n", " 1.234567890123457 \r\n", true},
      {" 1.23456789012345 \r\n", " 1.23456789012346 \r\n", false},
      {" 0 \r\n", " 1E-300 \r\n", false},
      {"I\r\n", "A\r\n", false},
      {" 1 \r\n 2 \r\n", " 1 \r\n", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.saved);
    EXPECT_EQ(soak::netFileDiff(c.saved, c.again).empty(), c.same) << soak::netFileDiff(c.saved, c.again);
  }
  // The list names line numbers to leave out, counted from 1: the 2 covers the line where 2 became
  // 3.
  EXPECT_EQ(soak::netFileDiff(" 1 \r\n 2 \r\n", " 1 \r\n 3 \r\n", {2}), "");
}

// Every modal command, started on a chain of one element, comes back to
// the main loop on the leaving keys alone (three rounds of them at most).
TEST(SoakChecks, EveryModalCommandIsLeftByTheLeavingKeys) {
  // "\x01" marks a function key whose number follows. The digits stand in a literal of their own
  // because a hex escape takes every hex digit after it: "\x015" would be the single character
  // 0x15.
  const char* const kCommands[] = {
      "I",
      "$",
      "?",
      "=",
      "U",
      "#",
      "!",
      "T",
      "W",
      "r",
      "q",
      "\x10",
      "\x13",
      "\x12",
      "\x01"
      "5",
      "\x01"
      "8",
      "\x01"
      "10",
      "\x01"
      "9",
  };
  Started base;
  base.io.queueFunctionKey(9);
  base.io.queueFunctionKey(8);
  base.io.queueKeys("L0.1\rS");
  base.io.queueIdle(3);
  try {
    // The loop has no exit of its own; ScriptEnded is thrown when the queued keys and idle polls
    // are used up.
    for (;;) runMainLoopPass(*base.st, base.io);
  } catch (const ScriptEnded&) {}
  ASSERT_EQ(base.st->elemCount, 1);
  for (const char* c : kCommands) {
    const std::string command(c);
    SCOPED_TRACE(command[0] == '\x01' ? "F" + command.substr(1) : soak::scriptSpelling(command));
    auto st = std::make_unique<ProgramState>(*base.st);
    // Once the command has taken its key, every poll that finds no key gets
    // the next leaving key.
    std::size_t sent = 0;
    soak::SoakPlatform io(
        [&sent](soak::SoakPlatform& p, bool) {
          if (sent >= 36) return false;
          p.queueKey(soak::leavingKey(sent++));
          return true;
        },
        0, 5000);
    // This platform did not go through startUp, so the picture belonging to the copied state and
    // the function-key setting are carried over by hand.
    io.display() = base.io.display();
    io.enableFunctionKeys(true);
    if (command[0] == '\x01') io.queueFunctionKey(std::stoi(command.substr(1)));
    else io.queueKey(command);
    io.beginStep();
    // Passes until the one that takes the command key has returned.
    EXPECT_NO_THROW(for (int n = 0; n < 20 && sent == 0; ++n) runMainLoopPass(*st, io));
    // More than 0 shows that the command did wait for further keys; fewer than 36 shows that it
    // returned before the supply was exhausted.
    EXPECT_GT(sent, 0u);
    EXPECT_LT(sent, 36u);
    EXPECT_EQ(soak::stateFault(*st), "");
  }
}

TEST(SoakChecks, ShortSoakHoldsEveryCheck) {
  soak::Options o;
  o.keys = 3000;
  o.checkedPerMille = 80;
  o.saveLoadPerMille = 20;
  soak::Figures total;
  for (unsigned seed = 101; seed <= 104; ++seed) {
    o.seed = seed;
    o.dir = test::testScratchRoot().string() + "/soak_short/seed" + std::to_string(seed);
    const soak::Outcome out = soak::runSoak(o);
    EXPECT_EQ(out.failure, "");
    // The counts are summed over the four seeds, and the minimums at the end apply to the sums, so
    // a single seed may contribute little.
    total.checkedCommands += out.figures.checkedCommands;
    total.saveLoadChecks += out.figures.saveLoadChecks;
    EXPECT_GE(out.figures.keys, o.keys);
  }
  // The identity and save-load checks did run.
  EXPECT_GT(total.checkedCommands, 20);
  EXPECT_GT(total.saveLoadChecks, 5);
}

}  // namespace
}  // namespace vtr
