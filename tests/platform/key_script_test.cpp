// Key scripts and the headless backend that serves them poll by poll.
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vtr {
namespace {

// One word per poll until the script ends: "." for a poll without a key,
// the key itself when printable, else its name; "F5" for a poll in which
// function key 5 was pressed.
std::string describeKey(const std::string& k) {
  if (k.size() == 2 && k[0] == '\0') return "x" + std::to_string(static_cast<unsigned char>(k[1]));
  if (k == "\r") return "CR";
  if (k == "\x1b") return "ESC";
  if (k == "\b") return "BS";
  if (k == "\t") return "TAB";
  if (k == " ") return "SP";
  if (k.size() == 1 && static_cast<unsigned char>(k[0]) < 32)
    return "^" + std::string(1, static_cast<char>(k[0] + 64));
  return k;
}

std::string trace(HeadlessPlatform& io, int maxPolls = 1000) {
  std::string out;
  io.enableFunctionKeys(true);
  try {
    for (int i = 0; i < maxPolls; ++i) {
      const std::string k = io.pollKey();
      std::string word = k.empty() ? "." : describeKey(k);
      for (int n = 1; n <= 10; ++n)
        if (io.functionKeyMarked(n)) {
          word = "F" + std::to_string(n);
          io.clearFunctionKeyMark(n);
        }
      out += (out.empty() ? "" : " ") + word;
    }
    out += " (not ended)";
  } catch (const ScriptEnded&) {}
  return out;
}

std::string traceScript(std::string_view script) {
  HeadlessPlatform io;
  const ScriptError err = queueKeyScript(io, script);
  EXPECT_EQ(err.message, "") << script;
  return trace(io);
}

TEST(KeyScript, KeysNamesAndDirectives) {
  struct Case {
    const char* script;
    const char* polls;
  };
  const Case cases[] = {
      {"", ""},
      {"# only a comment {Bogus}\n#and another", ""},
      {"ab", ". . a . . b"},
      {"a\nb\n", ". . a . . b"},
      {"x\r\n#c\r\ny\r\n", ". . x . . y"},
      {"{Enter}{Esc}{Bksp}{Tab}{Space}", ". . CR . . ESC . . BS . . TAB . . SP"},
      {"{Up}{Down}{Left}{Right}", ". . x72 . . x80 . . x75 . . x77"},
      {"{ctrl-P}{ctrl-R}{ctrl-S}{LBrace}{RBrace}", ". . ^P . . ^R . . ^S . . { . . }"},
      {"{F1}{F10}", ". . F1 . . F10"},
      {"{ Enter }", ". . CR"},
      {"a #b", ". . a . . SP . . # . . b"},  // '#' only starts a comment at the line start
      {"{repeat Up 3}", ". . x72 x72 x72"},
      {"{repeat a 0}b", ". . b"},
      {"{repeat F6 2}{repeat RBrace 2}", ". . F6 F6 . . } }"},
      {"{idle 3}a", ". . . . . a"},
      {"a{idle 0}b", ". . a . . b"},
      {"{png x.png}{state y.json}a", ". . a"},
  };
  for (const Case& c : cases) EXPECT_EQ(traceScript(c.script), c.polls) << c.script;
}

TEST(KeyScript, FaultsNameTheirLine) {
  struct Case {
    std::string script;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"ab\n{Entr}", 2, "unknown {Entr}"},
      {"{F11}", 1, "unknown {F11}"},
      {"{f1}", 1, "unknown {f1}"},
      {"{F01}", 1, "unknown {F01}"},
      {"x{", 1, "unclosed '{'"},
      {"a}", 1, "'}' outside"},
      {"{}", 1, "empty {}"},
      {"{a{b}", 1, "bad {a{b}"},
      {"{mouse 1 2}", 1, "bad {mouse 1 2}"},
      {"{mouse 1 2 4}", 1, "bad {mouse 1 2 4}"},
      {"{mouse 40000 0 0}", 1, "bad {mouse"},
      {"{mouse 1 x 0}", 1, "bad {mouse"},
      {"{idle -1}", 1, "bad {idle -1}"},
      {"{idle 99999999999}", 1, "bad {idle"},
      {"{idle}", 1, "bad {idle}"},
      {"{repeat Upp 3}", 1, "unknown key Upp"},
      {"{repeat a}", 1, "bad {repeat a}"},
      {"{repeat a -2}", 1, "bad {repeat"},
      {"{png}", 1, "bad {png}"},
      {"{state   }", 1, "bad {state"},
      {std::string("a\0b", 3), 1, "NUL"},
      {"#ok\r\n\r\n{Bogus}", 3, "unknown {Bogus}"},
      {"# {Bogus} in a comment\n  {mouse 1 2 3 4}", 2, "bad {mouse 1 2 3 4}"},
  };
  for (const Case& c : cases) {
    HeadlessPlatform io;
    const ScriptError err = queueKeyScript(io, c.script);
    EXPECT_EQ(err.line, c.line) << c.script;
    EXPECT_NE(err.message.find(c.says), std::string::npos) << c.script << " -> " << err.message;
    EXPECT_EQ(err.message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << err.message;
  }
  // What comes before the fault is queued, nothing after it.
  HeadlessPlatform io;
  EXPECT_EQ(queueKeyScript(io, "ab{Bogus}c").line, 1);
  EXPECT_EQ(trace(io), ". . a . . b");
}

TEST(KeyScript, SnapshotsComeAtThePollAfterTheKeyBeforeThem) {
  HeadlessPlatform io;
  std::vector<std::string> seen;
  io.onSnapshot = [&](const std::string& kind, const std::string& file) {
    seen.push_back(kind + ":" + file + "@" + std::to_string(io.polls()));
  };
  ASSERT_EQ(queueKeyScript(io, "a{png one.png}{state two.json}\nb{png  my file.png }").message, "");
  EXPECT_EQ(trace(io), ". . a . . b");
  // Polls 1, 2 empty, 3 = "a"; poll 4 serves both snapshots and is the first
  // empty poll before "b" (poll 6); poll 7 serves the last and ends the run.
  const std::vector<std::string> want = {"png:one.png@4", "state:two.json@4", "png:my file.png@7"};
  EXPECT_EQ(seen, want);
}

TEST(KeyScript, MouseMotionAddsUpUntilReadButtonsStay) {
  HeadlessPlatform io;
  ASSERT_EQ(queueKeyScript(io, "{mouse 5 -3 1}{idle 1}{mouse 2 1 0}{mouse 1 1 2}a").message, "");
  EXPECT_EQ(io.pollKey(), "");
  MouseMotion m = io.readMouseMotion();
  EXPECT_EQ(m.dx, 5);
  EXPECT_EQ(m.dy, -3);
  EXPECT_EQ(io.readMouseButtons(), 1);
  m = io.readMouseMotion();
  EXPECT_EQ(m.dx, 0);
  EXPECT_EQ(m.dy, 0);
  EXPECT_EQ(io.readMouseButtons(), 1);
  EXPECT_EQ(io.waitKey(), "a");
  m = io.readMouseMotion();
  EXPECT_EQ(m.dx, 3);
  EXPECT_EQ(m.dy, 2);
  EXPECT_EQ(io.readMouseButtons(), 2);
  // Motion saturates at the 16-bit range of the driver's counters.
  HeadlessPlatform big;
  ASSERT_EQ(queueKeyScript(big, "{mouse 32767 -32767 0}{mouse 32767 -32767 0}{idle 1}").message, "");
  EXPECT_EQ(big.pollKey(), "");
  m = big.readMouseMotion();
  EXPECT_EQ(m.dx, 32767);
  EXPECT_EQ(m.dy, -32768);
}

TEST(HeadlessPlatform, ClockPrinterBeepsAndFunctionKeys) {
  HeadlessPlatform io;
  io.queueKeys("ab");
  EXPECT_EQ(io.waitKey(), "a");
  EXPECT_NEAR(io.clockSeconds(), 0.002, 1e-12);  // two empty polls of 1 ms
  io.pauseSeconds(3);
  io.pauseSeconds(-1);  // no time runs backwards
  EXPECT_NEAR(io.clockSeconds(), 3.002, 1e-12);
  EXPECT_EQ(io.waitKey(), "b");
  EXPECT_THROW(io.pollKey(), ScriptEnded);
  EXPECT_THROW(io.waitKey(), ScriptEnded);

  io.beep();
  io.beep();
  EXPECT_EQ(io.beeps(), 2);
  EXPECT_TRUE(io.startPrinterJob("LINE\r\n\x1b", PrinterRoute{}).finished());  // kept, not delivered
  EXPECT_TRUE(io.startPrinterJob("\xff", PrinterRoute{}).result().ok);
  EXPECT_EQ(io.printerBytes(), std::string("LINE\r\n\x1b\xff"));
  EXPECT_EQ(io.printerJobs(), 2);

  // A function key only marks while the keys are enabled, one mark per key.
  HeadlessPlatform fk;
  fk.queueFunctionKey(3);
  fk.queueFunctionKey(3);
  fk.queueKey("z");
  EXPECT_EQ(fk.waitKey(), "z");
  EXPECT_FALSE(fk.functionKeyMarked(3));
  fk.enableFunctionKeys(true);
  fk.queueFunctionKey(3);
  fk.queueFunctionKey(3);
  fk.queueFunctionKey(10);
  fk.queueIdle(1);
  for (int i = 0; i < 10; ++i) fk.pollKey();
  EXPECT_EQ(fk.functionKeyMarks(), (1u << 2) | (1u << 9));
}

// The pause of a single-key answer passes the empty polls before the next
// key as time and ends there; what follows is read as if it had not run.
TEST(HeadlessPlatform, PauseUntilInputEndsAtTheNextKeyAndLeavesIt) {
  const struct {
    const char* script;
    double seconds;     // the pause's length
    const char* after;  // the polls that follow it
  } cases[] = {
      {"ab", 0.002, "a . . b"},                    // typed ahead
      {"{F5}a", 0.002, "F5 . a"},                  // a function key marks at once
      {"{idle 400}{idle 100}a", 0.502, "a"},       // idle polls first
      {"{idle 2000}a", 1, ". . . . ."},            // nothing comes within the second
      {"{mouse 1 0 0}{idle 2}a", 1, ". . . . a"},  // motion is left for the reader
      {"", 1, ""},                                 // the script has ended
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    HeadlessPlatform io;
    ASSERT_EQ(queueKeyScript(io, c.script).message, "");
    io.enableFunctionKeys(true);
    io.pauseUntilInput(1);
    EXPECT_NEAR(io.clockSeconds(), c.seconds, 1e-9);
    EXPECT_EQ(trace(io, 5).substr(0, std::string(c.after).size()), c.after);
  }
  // A function key marked already ends it at once.
  HeadlessPlatform marked;
  marked.enableFunctionKeys(true);
  marked.markFunctionKey(8);
  marked.pauseUntilInput(1);
  EXPECT_EQ(marked.clockSeconds(), 0);
}

}  // namespace
}  // namespace vtr
