/*
 * Runs the language choice, the message tables and the whole of startUp on a headless platform,
 * with keys queued beforehand. Each start-up test first writes its own vtr.cfg, then queues the
 * keys the screens will take, and only then calls startUp. The results are read from the
 * ProgramState and from the platform's screen, beep and key-repeat records.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../core/scratch_dir.h"
#include "platform/headless/headless_platform.h"
#include "state/message_table.h"

namespace vtr {
namespace {

// Rows and columns count from 1, as in printText; the cells come back as raw code page 437 bytes.
std::string screenRow(const Framebuffer& fb, int row, int col, std::size_t len) {
  std::string s;
  for (std::size_t i = 0; i < len; ++i) s += static_cast<char>(fb.cellChar(row, col + static_cast<int>(i)));
  return s;
}

TEST(Language, OnlyIOrEEndTheChoice) {
  HeadlessPlatform io;
  // x, q and 1 are refused and the e is accepted as "E", so lower case counts too.
  io.queueKeys("xq1e");
  EXPECT_EQ(chooseLanguage(io), "E");
  EXPECT_EQ(screenRow(io.display(), 15, 14, 42), "Language/Linguaggio   I=Italiano E=English");
  HeadlessPlatform io2;
  io2.queueKeys("Ai");
  EXPECT_EQ(chooseLanguage(io2), "I");
}

TEST(MessageTable, BothLanguagesHaveExactTexts) {
  Messages en, it;
  fillMessages(en, "E");
  fillMessages(it, "I");
  EXPECT_EQ(en.msgSwr, "SWR= ");
  EXPECT_EQ(it.msgSwr, "ROS= ");
  EXPECT_EQ(en.msgPleaseWait, "                       please wait               ");
  EXPECT_EQ(it.msgSpeedFactor, "Fattore di velocit\x85");
  // 18 ASCII characters and one byte, 0x85, for the accented a; in UTF-8 the size would be 20.
  EXPECT_EQ(it.msgSpeedFactor.size(), 19u);
  EXPECT_EQ(en.msgConfirmY, "Press <Y> to confirm");
  // Every text of both tables is filled.
  int empty = 0;
  auto count = [&empty](const char*, const std::string& s) { empty += s.empty(); };
  en.visitFields(count);
  it.visitFields(count);
  EXPECT_EQ(empty, 0);
}

class StartUpTest : public ::testing::Test {
 protected:
  void writeConfig(const std::string& text) { std::ofstream(dir + "/vtr.cfg") << text; }
  void SetUp() override {
    dir = test::testScratchRoot().string() + "/startup_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string cmd = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // A file left by an earlier run would otherwise still be there for a test that writes none.
    std::remove((dir + "/vtr.cfg").c_str());
  }
  std::string dir;
};

TEST_F(StartUpTest, EnglishFromFileSkipsTheLanguageScreen) {
  writeConfig("299.792, 20, \"\", e, 3, 32");
  ProgramState st;
  HeadlessPlatform io;
  io.queueKey(" ");  // the key that ends the title screen
  startUp(st, io, dir);
  EXPECT_EQ(st.langCode, "E");
  EXPECT_EQ(st.messages.msgSwr, "SWR= ");
  EXPECT_EQ(io.keyRepeatCalls(), 1);
  EXPECT_EQ(io.lastKeyRepeat(), 3);
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_EQ(screenRow(io.display(), 24, 2, 43), st.messages.msgPressKey);
  EXPECT_EQ(st.netSignature.size(), 9u);
  EXPECT_EQ(st.bitWeight[7], 128);
  EXPECT_EQ(st.bitWeight[8], 0);
  // The chart frame in colour 14, and graphics restricted to the chart.
  EXPECT_EQ(io.display().screenPixel(0, 0), 14);
  EXPECT_EQ(io.display().screenPixel(471, 200), 14);
  // The viewport starts one pixel inside the frame's left edge at x = 0, so chart drawing cannot
  // overwrite the frame.
  EXPECT_EQ(io.display().viewportX0(), 1);
}

TEST_F(StartUpTest, UnknownLanguageAsksAndRepeatCode32MakesNoCall) {
  writeConfig("299.792, 20, \"\", X, 32, 32");
  ProgramState st;
  HeadlessPlatform io;
  // The z is refused, the i picks Italian, and the blank is left to end the title screen.
  io.queueKeys("zi ");
  startUp(st, io, dir);
  EXPECT_EQ(st.langCode, "I");
  EXPECT_EQ(st.messages.msgSwr, "ROS= ");
  EXPECT_EQ(io.keyRepeatCalls(), 0);
}

TEST_F(StartUpTest, LegendImagesHoldTheirLetters) {
  writeConfig("1,20,\"\",E");
  ProgramState st;
  HeadlessPlatform io;
  io.queueKey(" ");
  startUp(st, io, dir);
  ASSERT_EQ(st.legendZ.width, 16);
  ASSERT_EQ(st.legendZ.height, 15);
  ASSERT_EQ(st.labelQ05.height, 30);
  int lit = 0, other = 0;
  // Pixels of colour 2 are counted in lit and any other non-zero colour in other; background
  // pixels add 0.
  for (auto p : st.legendY.pixels) (p == 2 ? lit : other) += (p != 0);
  EXPECT_GT(lit, 10);
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace vtr
