// The window backend's keyboard pieces: typed text to code page 437 and the
// program's own key repeat.
#include "platform/sdl2/key_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vtr {
namespace {

TEST(Cp437FromUtf8, TranslatesTypedTextAndDropsWhatThePageLacks) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const std::vector<Case> cases = {
      {"aZ9 ;,", "aZ9 ;,"},
      {"\xC3\xA0", "\x85"},              // a grave, as in "velocita'"
      {"\xC2\xB1\xC2\xAC", "\xF1\xAA"},  // plus-minus, not sign
      {"\xE2\x96\xA0", "\xFE"},          // black square
      {"\xCE\xB1", "\xE0"},              // alpha
      {"\xE2\x82\xAC", ""},              // euro sign: not on the page
      {"\xF0\x9F\x98\x80x", "x"},        // four-byte character dropped, the rest kept
      {"\x01\x7F", ""},                  // control characters are never typed text
      {"\xC3", ""},                      // truncated sequence
      {"\x80"
       "a",
       "a"},  // stray continuation byte
      {"\xC3"
       "a",
       "a"},  // lead byte without its continuation
  };
  for (const auto& c : cases) EXPECT_EQ(cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

TEST(TypematicPeriod, FollowsTheRateCodeFromThirtyToTwoPerSecond) {
  EXPECT_DOUBLE_EQ(typematicPeriodSeconds(0), 1.0 / 30);
  EXPECT_DOUBLE_EQ(typematicPeriodSeconds(31), 0.5);
  EXPECT_DOUBLE_EQ(typematicPeriodSeconds(7), 15.0 / 240);  // A = 7, B = 0
  EXPECT_DOUBLE_EQ(typematicPeriodSeconds(8), 16.0 / 240);  // A = 0, B = 1
  for (int code = 1; code <= 31; ++code)
    EXPECT_GE(typematicPeriodSeconds(code), typematicPeriodSeconds(code - 1)) << code;
}

struct Emitted {
  std::vector<std::string> texts;
  std::vector<int> fkeys;
  void take(KeyRepeater& r, double now) {
    r.emitDue(now, [this](const std::string& t, int f) {
      texts.push_back(t);
      fkeys.push_back(f);
    });
  }
};

TEST(KeyRepeater, RepeatsTheHeldKeyAfterTheDelayAtTheRate) {
  KeyRepeater r;
  r.setCode(0);
  Emitted e;
  r.press(10, "x", 0, 100.0);
  e.take(r, 100.2499);
  EXPECT_TRUE(e.texts.empty());  // still in the delay
  e.take(r, 100.25);
  EXPECT_EQ(e.texts.size(), 1u);
  // One second held, looked at every few milliseconds as polls do: the
  // first repeat at 0.25 s, then 30 a second.
  for (int ms = 250; ms <= 1000; ms += 3) e.take(r, 100.0 + ms / 1000.0);
  e.take(r, 101.0);
  EXPECT_EQ(e.texts.size(), 23u);
  r.release(11);  // another key let go: the held one goes on
  e.take(r, 101.04);
  EXPECT_EQ(e.texts.size(), 24u);
  r.release(10);
  e.take(r, 105.0);
  EXPECT_EQ(e.texts.size(), 24u);
  EXPECT_FALSE(r.pending());
}

TEST(KeyRepeater, TheLastPressedKeyRepeatsAndItsTextMayComeLater) {
  KeyRepeater r;
  r.setCode(31);  // twice a second
  Emitted e;
  r.press(10, "a", 0, 0.0);
  r.press(20, "", 0, 0.1);    // a second key pressed while the first is held
  EXPECT_FALSE(r.pending());  // its character has not come yet
  r.setText("b");
  r.setText("c");  // only the first text belongs to the press
  e.take(r, 1.0);  // repeats at 0.35 and 0.85
  EXPECT_EQ(e.texts, (std::vector<std::string>{"b", "b"}));
  r.release(10);  // the first key's release does not stop the second
  e.take(r, 1.35);
  EXPECT_EQ(e.texts.size(), 3u);
}

TEST(KeyRepeater, FunctionKeysRepeatAsMarks) {
  KeyRepeater r;
  r.setCode(0);
  Emitted e;
  r.press(5, "", 6, 0.0);
  r.setText("z");  // ignored: a function key types nothing
  e.take(r, 0.26);
  ASSERT_EQ(e.fkeys.size(), 1u);
  EXPECT_EQ(e.fkeys[0], 6);
  EXPECT_EQ(e.texts[0], "");
}

TEST(KeyRepeater, CodeThirtyTwoLeavesRepeatToTheSystem) {
  KeyRepeater r;
  r.setCode(32);
  EXPECT_FALSE(r.active());
  Emitted e;
  r.press(10, "x", 0, 0.0);
  e.take(r, 10.0);
  EXPECT_TRUE(e.texts.empty());
  // Switching the own repeat on drops a key held from before.
  r.setCode(0);
  EXPECT_TRUE(r.active());
  e.take(r, 20.0);
  EXPECT_TRUE(e.texts.empty());
}

TEST(KeyRepeater, AStallIsNotMadeUpBeyondABurst) {
  KeyRepeater r;
  r.setCode(0);
  Emitted e;
  r.press(10, "x", 0, 0.0);
  e.take(r, 60.0);  // the program did not look for a minute
  EXPECT_EQ(e.texts.size(), static_cast<std::size_t>(KeyRepeater::kMaxBurst));
  e.take(r, 60.0);
  EXPECT_EQ(e.texts.size(), static_cast<std::size_t>(KeyRepeater::kMaxBurst));
  e.take(r, 60.0 + 1.0 / 30);
  EXPECT_EQ(e.texts.size(), static_cast<std::size_t>(KeyRepeater::kMaxBurst) + 1);
}

TEST(KeyRepeater, CancelStopsTheRepeat) {
  KeyRepeater r;
  r.setCode(0);
  Emitted e;
  r.press(10, "x", 0, 0.0);
  r.cancel();  // the window lost the keyboard
  e.take(r, 5.0);
  EXPECT_TRUE(e.texts.empty());
}

}  // namespace
}  // namespace vtr
