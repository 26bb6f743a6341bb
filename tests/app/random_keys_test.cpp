// Random keys through the whole program: whatever is typed, the run ends
// when the keys run out, nothing non-finite reaches the node table, and the
// element count stays within its bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "../core/scratch_dir.h"
#include "app/startup.h"
#include "platform/headless/headless_platform.h"

namespace vtr {
namespace {

std::string runDir() {
  const std::string dir = test::testScratchRoot().string() + "/random_keys";
  const std::string mk = "mkdir -p '" + dir + "/data'";
  EXPECT_EQ(std::system(mk.c_str()), 0);
  // Net files saved by a random ctrl-S go to the run's own data folder,
  // never to the folder the test was started from.
  std::ofstream(dir + "/vtr.cfg") << "299.792, 20, \"" << dir << "/data/\", \"E\", 32, 32, 1, 2, 4, 56\n";
  return dir;
}

// Keys a user might press, weighted towards the commands and digits.
std::string randomKey(std::mt19937& rng) {
  static const std::string kPlain =
      "0123456789.-E+eASDFGHJKZXCVBNM,asdfghjkzxcvbnm;IPOTtY^U=/?LCRMSP1234qr#!$W";
  std::uniform_int_distribution<int> pick(0, 99);
  const int p = pick(rng);
  if (p < 70) return std::string(1, kPlain[static_cast<std::size_t>(p) % kPlain.size()]);
  if (p < 78) return "\r";
  if (p < 82) return "\b";
  if (p < 90) {
    static const char kScan[] = {72, 80, 77, 75};
    return std::string{'\0', kScan[p % 4]};
  }
  if (p < 91) return std::string(1, static_cast<char>(16));  // ctrl-P
  if (p < 94) {
    // ctrl-Z, ctrl-Y, Del: undo, redo, removal of the selected element.
    static const std::string kHistory[] = {"\x1a", "\x19", std::string{'\0', 83}};
    return kHistory[p % 3];
  }
  return std::string(1, static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng)));
}

TEST(RandomKeys, TheProgramSurvivesAnyKeys) {
  const std::string dir = runDir();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    ProgramState st;
    HeadlessPlatform io;
    io.queueKeys(" 50\r100\r");
    // Give the program a load early so that the editor and tuning keys act.
    io.queueFunctionKey(9);
    for (int i = 0; i < 2500; ++i) {
      if (i % 97 == 0) io.queueFunctionKey(1 + static_cast<int>(rng() % 9));
      // Mouse drags now and then; the right button (start point on every
      // pass while held) is pressed for one key only.
      if (i % 211 == 0)
        io.queueMouse(static_cast<int>(rng() % 41) - 20, static_cast<int>(rng() % 41) - 20,
                      static_cast<int>(rng() % 2));
      if (i % 499 == 0) io.queueMouse(0, 0, 2);
      if (i % 499 == 1) io.queueMouse(0, 0, 0);
      io.queueKey(randomKey(rng));
    }
    try {
      runProgram(st, io, dir);
    } catch (const ScriptEnded&) {}
    EXPECT_GE(st.elemCount, 0);
    EXPECT_LE(st.elemCount, 8);
    for (const auto& row : st.nodeGamma) {
      EXPECT_TRUE(std::isfinite(row[0]) && std::isfinite(row[1]));
    }
    EXPECT_TRUE(std::isfinite(st.f0Mhz));
    EXPECT_NE(st.z0Ohm, 0);
  }
}

}  // namespace
}  // namespace vtr
