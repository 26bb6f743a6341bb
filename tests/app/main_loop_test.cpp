// The main loop driven pass by pass: deferral of cursor read-outs and of the
// evaluation after key tuning, the command table, function-key events, the
// confirmation prompt, and one complete design.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "app/confirm_prompt.h"
#include "app/startup.h"
#include "io/net_file.h"
#include "main_loop_fixture.h"

namespace vtr::test {
namespace {

// Start point at the chart centre (F9), then the elements.
void centreStart(ExactPlatform& io) {
  io.idle(2);
  io.fkey(9);
  io.idle(2);
}

// Highest attribute in the glyph cell (row, col): the ink of what is printed there.
int cellInk(const Framebuffer& fb, int row, int col) {
  int ink = 0;
  for (int y = 14 * (row - 1); y < 14 * row; ++y)
    for (int x = 8 * (col - 1); x < 8 * col; ++x) ink = std::max(ink, fb.screenPixel(x, y));
  return ink;
}

TEST(MainLoop, HoldingATuningKeyChangesEveryRepeatAndRedrawsOnceAfterTheLast) {
  Program p;
  centreStart(p.io);
  addElement(p.io, 'C', "100", 'S');
  Complex before{};
  std::vector<std::uint8_t> screenBefore;
  p.io.check([&] {
    before = {p.st.nodeGamma[1][0], p.st.nodeGamma[1][1]};
    screenBefore = screenPixels(p.fb);
  });
  double expected = 100;
  for (int i = 0; i < 5; ++i) {
    p.io.typed("A");
    expected *= 1.01;
    // Every repeat has changed the value and its list line, nothing else.
    p.io.check([&, e = expected] {
      EXPECT_DOUBLE_EQ(p.st.elemData[1][1], e);
      EXPECT_EQ(p.st.reevalPending, 1);
      EXPECT_EQ(p.st.nodeGamma[1][0], before.re);
      EXPECT_EQ(p.st.nodeGamma[1][1], before.im);
    });
  }
  p.io.idle(1);
  p.io.check([&] {
    EXPECT_EQ(p.st.reevalPending, 0);
    EXPECT_NE(p.st.nodeGamma[1][1], before.im);  // the arc follows at once
    EXPECT_GT(differingPixels(screenBefore, screenPixels(p.fb)), 0);
  });
  EXPECT_FALSE(p.run().has_value());
  EXPECT_EQ(cells(p.fb, 13, 60, 13), "C +1.05E+02 S");
}

// Strokes on elements 1 and then 2 before the deferred evaluation: the path
// must come out as if each had been evaluated on its own.
TEST(MainLoop, TwoElementsTunedBeforeTheEvaluationLeaveNoStaleArc) {
  auto build = [](Program& p) {
    centreStart(p.io);
    addElement(p.io, 'C', "100", 'S');
    addElement(p.io, 'L', "0.1", 'P');
  };
  Program backToBack, apart;
  build(backToBack);
  build(apart);
  backToBack.io.typed("AAS");
  backToBack.io.check([&] { EXPECT_EQ(backToBack.st.evalFrom, 1); });
  backToBack.io.idle(2);
  apart.io.typed("AA");
  apart.io.idle(2);
  apart.io.typed("S");
  apart.io.idle(2);
  backToBack.run();
  apart.run();
  for (int k = 0; k <= 2; ++k) {
    EXPECT_EQ(backToBack.st.nodeGamma[static_cast<std::size_t>(k)],
              apart.st.nodeGamma[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(differingPixels(screenPixels(backToBack.fb), screenPixels(apart.fb)), 0);
}

TEST(MainLoop, CommandKeyRightAfterACursorKeyIsConsumedByTheRefreshingPass) {
  Program p;
  p.io.keys({kUp, "T"});  // back to back
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(p.st.cursorY, 172);
    EXPECT_EQ(p.st.circleState, 0);
    EXPECT_EQ(p.st.cursorMoved, 0);
  });
  // With an empty pass between, the same key acts.
  p.io.keys({kUp, "", "T"});
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.st.cursorY, 171);
  EXPECT_EQ(p.st.circleState, 1);
}

TEST(MainLoop, ReadoutsFollowTheCursorOnlyAfterItStops) {
  Program p;
  const double swr0 = p.st.pointQuantities.swr;
  p.io.keys({kRight, kRight, kRight});
  p.io.check([&] {
    EXPECT_EQ(p.st.cursorX, 237);
    EXPECT_EQ(p.st.pointQuantities.swr, swr0);  // not yet read out
  });
  p.io.idle(1);
  p.run();
  EXPECT_GT(p.st.pointQuantities.swr, swr0);
}

TEST(MainLoop, LettersAreCaseSensitiveAndOtherKeysAreIgnored) {
  Program p;
  centreStart(p.io);
  addElement(p.io, 'Z', "50", 0);
  p.io.typed("20\rS");  // reactance, connection
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(p.st.elemData[1][1], 50);
    EXPECT_EQ(p.st.elemAux[1][0], 20);
  });
  p.io.typed("a");
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(p.st.elemData[1][1], 50);
    EXPECT_DOUBLE_EQ(p.st.elemAux[1][0], 20 * 1.01);
    EXPECT_EQ(cells(p.fb, 13, 60, 13), "Z +2.02E+01 S");  // the reactance shown
  });
  p.io.typed("A");
  p.io.idle(2);
  p.io.check([&] { EXPECT_EQ(cells(p.fb, 13, 60, 13), "Z +5.05E+01 S"); });
  // "t" does not start a circle; an extended key whose scan code is "G" is
  // no "G"; "S" (element 2) does nothing with one element; "Q" is no command.
  std::vector<std::uint8_t> screen;
  ProgramState* copy = nullptr;
  auto saved = std::make_unique<ProgramState>();
  p.io.check([&] {
    *saved = p.st;
    copy = saved.get();
    screen = screenPixels(p.fb);
  });
  p.io.keys({"t", "", std::string{'\0', 'G'}, "", "S", "", "Q", "", "w", ""});
  p.io.idle(2);
  p.run();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(p.st.circleState, 0);
  EXPECT_EQ(p.st.elemData, copy->elemData);
  EXPECT_EQ(p.st.elemAux, copy->elemAux);
  EXPECT_EQ(p.st.nodeGamma, copy->nodeGamma);
  EXPECT_EQ(differingPixels(screen, screenPixels(p.fb)), 0);
}

TEST(MainLoop, HelpLetsThePassGoOnToTheDeferredEvaluation) {
  Program p;
  centreStart(p.io);
  addElement(p.io, 'C', "100", 'S');
  double im0 = 0;
  p.io.check([&] { im0 = p.st.nodeGamma[1][1]; });
  p.io.keys({"A", "?", "x"});  // "x" ends the help screen
  p.io.check([&] {
    EXPECT_EQ(p.st.reevalPending, 0);
    EXPECT_NE(p.st.nodeGamma[1][1], im0);
  });
  p.run();
}

// "?" over a path, a circle and a mark: the status column stays as it is
// while the help is up, and the chart comes back pixel for pixel.
TEST(MainLoop, HelpOverTheChartRestoresItExactly) {
  Program p;
  centreStart(p.io);
  addElement(p.io, 'C', "10", 'S');
  addElement(p.io, 'L', "0.1", 'P');
  p.io.keys({"T", "", "", kUp, kUp, kUp, "", "", "T", "", "", "Y", "", ""});
  std::vector<std::uint8_t> screen;
  p.io.check([&] { screen = screenPixels(p.fb); });
  p.io.keys({"?", "", ""});
  p.io.check([&] {
    const std::vector<std::uint8_t> now = screenPixels(p.fb);
    int chartChanged = 0, statusChanged = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] == screen[i]) continue;
      (i % kScreenWidth < 471 ? chartChanged : statusChanged)++;
    }
    EXPECT_GT(chartChanged, 5000);
    EXPECT_EQ(statusChanged, 0);
    EXPECT_EQ(p.fb.palette(7), 31);
  });
  p.io.keys({"w", "", ""});
  p.io.check([&] {
    EXPECT_EQ(differingPixels(screen, screenPixels(p.fb)), 0);
    EXPECT_EQ(p.fb.viewportX0(), 1);
    EXPECT_EQ(p.fb.viewportY0(), 1);
  });
  p.run();
  EXPECT_EQ(p.st.elemCount, 2);
}

// --- confirmation prompt ---

struct ConfirmCase {
  const char* command;
  std::vector<std::string> answer;  // polls after the command key
  std::optional<LoopExit> exit;
};

TEST(MainLoop, ConfirmationAcceptsOnlyYesAndLeavesEverythingAsItWas) {
  const ConfirmCase cases[] = {
      {"q", {"y"}, LoopExit::Quit},       {"q", {"Y"}, LoopExit::Quit},
      {"r", {"y"}, LoopExit::NewNetwork}, {"r", {"", "", "Y"}, LoopExit::NewNetwork},
      {"q", {"n"}, std::nullopt},         {"q", {"q"}, std::nullopt},
      {"r", {"\r"}, std::nullopt},        {"r", {kUp}, std::nullopt},
  };
  for (const ConfirmCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + (c.answer.back().empty() ? "-" : c.answer.back()));
    Program p;
    centreStart(p.io);
    addElement(p.io, 'C', "100", 'S');
    std::vector<std::uint8_t> screen;
    auto saved = std::make_unique<ProgramState>();
    p.io.check([&] {
      screen = screenPixels(p.fb);
      *saved = p.st;
    });
    p.io.keys({c.command});
    p.io.check([&] { EXPECT_EQ(cells(p.fb, 22, 60, 20), "Press <Y> to confirm"); });
    for (const auto& k : c.answer) p.io.keys({k});
    p.io.idle(2);
    EXPECT_EQ(p.run(), c.exit);
    EXPECT_EQ(p.st.answerKey, c.answer.back());
    EXPECT_EQ(differingPixels(screen, screenPixels(p.fb)), 0);
    EXPECT_EQ(p.st.elemCount, saved->elemCount);
    EXPECT_EQ(p.st.cursorY, saved->cursorY);  // an arrow answer is no cursor move
    EXPECT_EQ(p.fb.viewportX0(), 1);
  }
}

TEST(MainLoop, ConfirmationTimesOutAfterFiveSecondsBlinkingTheMark) {
  Program p;
  std::vector<std::uint8_t> screen;
  double t0 = 0;
  p.io.check([&] {
    screen = screenPixels(p.fb);
    t0 = p.io.clockSeconds();
  });
  p.io.keys({"q"});
  p.io.idle(100);
  p.io.check([&] {
    EXPECT_EQ(p.fb.cellChar(23, 68), 254);
    EXPECT_EQ(cellInk(p.fb, 23, 68), 14);
  });
  p.io.idle(250);
  p.io.check([&] { EXPECT_EQ(cellInk(p.fb, 23, 68), 12); });
  p.io.idle(4500);
  p.io.check([&] {
    EXPECT_LT(p.io.clockSeconds() - t0, kConfirmSeconds);
    EXPECT_EQ(p.fb.cellChar(22, 60), 'P');  // still asking
  });
  p.io.idle(200);
  p.io.check([&] {
    EXPECT_EQ(p.st.answerKey, "");
    EXPECT_EQ(differingPixels(screen, screenPixels(p.fb)), 0);
  });
  p.io.typed("Y");  // too late: no prompt is waiting, "Y" marks a point
  p.io.idle(2);
  EXPECT_FALSE(p.run().has_value());
}

TEST(MainLoop, WindowCloseRequestIsTheQuitCommand) {
  {
    Program p;
    p.io.requestClose();
    p.io.keys({"y"});
    EXPECT_EQ(p.run(), LoopExit::Quit);
  }
  {
    Program p;
    const std::vector<std::uint8_t> screen = screenPixels(p.fb);
    p.io.requestClose();
    p.io.keys({"n"});
    p.io.idle(3);
    // Asked once only: the prompt area is back as it was.
    p.io.check([&] { EXPECT_EQ(differingPixels(screen, screenPixels(p.fb)), 0); });
    EXPECT_FALSE(p.run().has_value());
  }
}

// "r" confirmed starts the new-network sequence again; "q" confirmed ends
// the program with exit code 0.
TEST(MainLoop, NewNetworkAndQuitThroughTheWholeProgram) {
  const std::string dir = configDir();
  auto owned = std::make_unique<ProgramState>();
  ProgramState& fresh = *owned;
  ExactPlatform io2;
  io2.keys({" "});
  io2.typed("50\r100\r");
  centreStart(io2);
  addElement(io2, 'C', "100", 'S');
  io2.typed("r");
  io2.typed("y");
  io2.typed("75\r200\r");
  io2.check([&] {
    EXPECT_EQ(fresh.elemCount, 0);
    EXPECT_EQ(fresh.z0Ohm, 75);
    EXPECT_EQ(fresh.f0Mhz, 200);
    EXPECT_EQ(fresh.nodeGamma[0][2], 0);
  });
  io2.idle(2);
  io2.typed("qy");
  EXPECT_EQ(runProgram(fresh, io2, dir), 0);
  EXPECT_TRUE(io2.listEmpty());
}

// The exit repeat code is applied once, by a confirmed "q", and only when
// it is below 32; an unconfirmed "q" makes no keyboard call.
TEST(MainLoop, ConfirmedQuitAppliesTheExitRepeatCode) {
  struct Case {
    const char* cfg;
    int callsAtStart, callsAtEnd, last;
  };
  const Case cases[] = {
      {"299.792, 20, \"\", \"E\", 5, 7", 1, 2, 7},
      {"299.792, 20, \"\", \"E\", 5, 32", 1, 1, 5},
      {"299.792, 20, \"\", \"E\", 32, 0", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cfg);
    const std::string dir = configDir();
    std::ofstream(dir + "/vtr.cfg") << c.cfg << "\n";
    auto owned = std::make_unique<ProgramState>();
    ExactPlatform io;
    io.keys({" "});
    io.typed("50\r100\r");
    io.idle(2);
    io.typed("q");
    io.idle(2);
    io.typed("n");
    io.idle(2);
    io.check([&] { EXPECT_EQ(io.keyRepeatCalls(), c.callsAtStart); });
    io.typed("qy");
    EXPECT_EQ(runProgram(*owned, io, dir), 0);
    EXPECT_TRUE(io.listEmpty());
    EXPECT_EQ(io.keyRepeatCalls(), c.callsAtEnd);
    EXPECT_EQ(io.lastKeyRepeat(), c.last);
  }
}

// --- ways in from the browser page ---

// A platform whose page asks for net files to be opened: `requests` are
// handed out one per main-loop pass.
class OpeningPlatform : public ExactPlatform {
 public:
  std::deque<std::string> requests;
  std::string takeOpenRequest() override {
    if (requests.empty()) return {};
    std::string r = std::move(requests.front());
    requests.pop_front();
    return r;
  }
};

// A start with a design (the page opened from a shared link) shows it past
// the language screen, the title key and the Z0 and f0 prompts, with the
// language given; text that is no net file starts as usual, language
// screen included. A file opened
// from the page's list is what ctrl-R opens; one that is no net file (or
// missing) gets the beep and leaves the network as it was.
TEST(MainLoop, ADesignToStartWithAndNetFilesOpenedFromThePage) {
  Program made;
  centreStart(made.io);
  addElement(made.io, 'C', "100", 'S');
  made.run();
  made.st.z0Ohm = 75;  // not the start value of any prompt
  const std::string design = formatNetFile(made.st);
  const std::string dir = configDir();
  std::ofstream(dir + "/vtr.cfg") << "299.792, 20, \"\", X, 32, 32, 1, 2, 4, 56\n";  // the language left open
  std::ofstream(dir + "/4.vtr", std::ios::binary) << design;
  std::ofstream(dir + "/5.vtr") << "not a net file\n";

  auto owned = std::make_unique<ProgramState>();
  ProgramState& st = *owned;
  OpeningPlatform io;
  io.check([&] {
    EXPECT_EQ(st.langCode, "E");
    EXPECT_EQ(st.elemCount, 1);
    EXPECT_EQ(st.z0Ohm, 75);
    EXPECT_EQ(st.f0Mhz, 100);
    EXPECT_EQ(formatNetFile(st), design);
  });
  // A new network, then the stored design from the page's list.
  io.typed("ry");
  io.typed("50\r200\r");
  io.idle(2);
  io.check([&] {
    EXPECT_EQ(st.elemCount, 0);
    EXPECT_EQ(st.f0Mhz, 200);
    io.requests = {dir + "/5.vtr", dir + "/6.vtr", dir + "/4.vtr"};
  });
  io.idle(5);
  io.check([&] {
    EXPECT_EQ(io.beeps(), 3);  // the title screen's, then one for each file that is no net file
    EXPECT_EQ(formatNetFile(st), design);
  });
  io.typed("qY");
  EXPECT_EQ(runProgram(st, io, dir, StartChoice{"E", design}), 0);
  EXPECT_TRUE(io.listEmpty());

  // Text that is no net file: the language screen and the prompts as usual.
  auto plain = std::make_unique<ProgramState>();
  ExactPlatform io2;
  io2.typed("i ");
  io2.typed("50\r100\r");
  io2.idle(2);
  io2.check([&] { EXPECT_EQ(plain->z0Ohm, 50); });
  io2.typed("qy");
  EXPECT_EQ(runProgram(*plain, io2, dir, StartChoice{"E", "VTR"}), 0);
  EXPECT_EQ(plain->langCode, "I");
  EXPECT_TRUE(io2.listEmpty());
}

// --- function keys ---

TEST(MainLoop, FunctionKeysDuringAnEntryRunOnceAfterIt) {
  Program p;
  p.io.idle(2);
  p.io.typed("II");  // start impedance, impedance form
  p.io.fkey(5);
  p.io.fkey(5);
  p.io.typed("25\r");
  p.io.fkey(7);
  p.io.fkey(5);
  p.io.fkey(7);
  p.io.typed("X-30\r");
  // Now, back in the main loop, f0 is asked once and the step cycled once.
  p.io.typed("150\r");
  p.io.idle(2);
  p.io.typed("O");
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.st.zsValue1, 25);
  EXPECT_EQ(p.st.zsValue2, -30);
  EXPECT_EQ(p.st.f0Mhz, 150);
  EXPECT_EQ(p.st.tuneStep, 10);
  EXPECT_EQ(p.st.zReadoutMode, 1);  // "O" reached the loop: no second f0 prompt
}

TEST(MainLoop, FunctionKeyCommands) {
  Program p;
  // F8 before a start point only beeps.
  const int beeps0 = p.io.beeps();
  p.io.idle(1);
  p.io.fkey(8);
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(p.io.beeps(), beeps0 + 1);
    EXPECT_EQ(p.st.elemCount, 0);
  });
  // F1 removes the Z legend and puts it back.
  std::vector<std::uint8_t> screen;
  p.io.check([&] { screen = screenPixels(p.fb); });
  p.io.fkey(1);
  p.io.idle(1);
  p.io.check([&] { EXPECT_GT(differingPixels(screen, screenPixels(p.fb)), 0); });
  p.io.fkey(1);
  p.io.idle(1);
  p.io.check([&] { EXPECT_EQ(differingPixels(screen, screenPixels(p.fb)), 0); });
  // F7 three times: 10, 1000, back to 100, a beep each.
  p.io.check([&] { screen = screenPixels(p.fb); });
  for (int step : {10, 1000, 100}) {
    p.io.fkey(7);
    p.io.idle(1);
    p.io.check([&, step] { EXPECT_EQ(p.st.tuneStep, step); });
  }
  p.io.check([&] { EXPECT_EQ(p.io.beeps(), beeps0 + 4); });
  // F10 with six tolerances and a trial count of 0 runs no trial and gives
  // the screen back as it was.
  p.io.fkey(10);
  p.io.idle(2);
  p.io.typed("0\r0\r0\r0\r0\r0\r0\r");
  p.io.idle(2);
  p.io.check([&] { EXPECT_EQ(differingPixels(screen, screenPixels(p.fb)), 0); });
  // F9, three elements, then F6 visits rows 13, 14, 15, 21.
  centreStart(p.io);
  addElement(p.io, 'C', "100", 'S');
  addElement(p.io, 'L', "0.1", 'S');
  addElement(p.io, 'C', "10", 'P');
  for (int row : {13, 14, 15, 21, 13}) {
    p.io.fkey(6);
    p.io.idle(1);
    p.io.check([&, row] {
      EXPECT_EQ(p.fb.cellChar(row, 80), '*');
      for (int r = 13; r <= 21; ++r) {
        if (r != row) {
          EXPECT_EQ(p.fb.cellChar(r, 80), ' ') << r;
        }
      }
    });
  }
  p.run();
  EXPECT_EQ(p.st.elemCount, 3);
}

TEST(MainLoop, TuningKeyAfterF6BringsTheReadoutsBackToTheCursor) {
  Program p;
  centreStart(p.io);
  addElement(p.io, 'C', "100", 'S');
  addElement(p.io, 'L', "0.1", 'S');
  p.io.fkey(6);
  p.io.idle(1);
  p.io.fkey(6);
  p.io.idle(1);
  p.io.check([&] {
    EXPECT_EQ(p.st.selElem, 2);
    EXPECT_EQ(p.st.selPointMode, 1);
  });
  p.io.typed("A");
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.st.selElem, 9);
  EXPECT_EQ(p.st.selPointMode, 0);
  EXPECT_EQ(p.fb.cellChar(14, 80), ' ');
  EXPECT_EQ(p.fb.cellChar(21, 80), '*');
  EXPECT_DOUBLE_EQ(p.st.elemData[1][1], 101);
}

TEST(MainLoop, F0KeysRedrawAtOnceAndZeroAsksForF0) {
  Program p;
  p.io.fkey(7);
  p.io.idle(1);
  p.io.fkey(7);  // step 1000: 10 MHz per stroke
  p.io.idle(1);
  for (int i = 0; i < 9; ++i) p.io.keys({"-", ""});
  p.io.check([&] {
    EXPECT_EQ(p.st.f0Mhz, 10);
    EXPECT_EQ(p.st.reevalPending, 0);
    EXPECT_EQ(cells(p.fb, 2, 60, 16), "     10.0000 MHz");
  });
  p.io.keys({"-"});
  p.io.check([&] { EXPECT_EQ(cells(p.fb, 2, 60, 8), "f0(MHz)="); });
  p.io.typed("25\r");
  p.io.keys({"+", ""});
  p.io.idle(1);
  p.run();
  EXPECT_EQ(p.st.f0Mhz, 35);
  EXPECT_EQ(p.st.reevalPending, 0);
}

// --- mouse ---

TEST(MainLoop, MouseDragMovesTheCursorAndDropsTheKeyOfThatPass) {
  Program p;
  p.io.mouse(5, 3, 1);  // right 5, down 3, left button held
  p.io.keys({"T"});
  p.io.check([&] {
    EXPECT_EQ(p.st.cursorX, 239);
    EXPECT_EQ(p.st.cursorY, 176);
    EXPECT_EQ(p.st.cursorMoved, 1);
  });
  p.io.mouse(0, 0, 0);
  p.io.idle(2);
  // Motion without a button moves nothing.
  p.io.mouse(-20, 0, 0);
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.st.circleState, 0);
  EXPECT_EQ(p.st.cursorX, 239);
  EXPECT_EQ(p.st.cursorMoved, 0);
}

TEST(MainLoop, RightButtonSetsTheStartPointOnEveryPassWhileHeld) {
  Program p;
  p.io.idle(1);
  p.io.mouse(0, 0, 2);
  p.io.idle(1);
  p.io.check([&] {
    EXPECT_EQ(p.st.nodeGamma[0][2], 1);
    EXPECT_EQ(p.st.arcPixels[0][0], 234);
  });
  // The cursor moves while the button is held: the start point follows.
  p.io.keys({kRight, kRight});
  p.io.idle(1);
  p.io.mouse(0, 0, 0);
  p.io.idle(1);
  p.run();
  EXPECT_EQ(p.st.arcPixels[0][0], 236);
  EXPECT_EQ(p.st.nodeGamma[0][2], 1);
}

// The picture and the waits of the main loop, call by call: "k" a poll and
// its key ("-" none, "x" an extended key), "P" a present, "W" a wait
// without a time limit, "w" a wait of one poll's time.
struct RecordingPlatform : ExactPlatform {
  std::string log;
  bool recording = false;
  std::string pollKey() override {
    std::string k = ExactPlatform::pollKey();
    if (recording) log += "k" + (k.empty() ? std::string("-") : k.size() == 2 ? std::string("x") : k) + " ";
    return k;
  }
  void present() override {
    if (recording) log += "P ";
  }
  double waitForInput(double seconds) override {
    if (recording) log += std::isinf(seconds) ? "W " : seconds == kSecondsPerWaitedPoll ? "w " : "? ";
    return 0;
  }
};

TEST(MainLoop, ShowsThePictureAndWaitsOnlyAfterAPassThatLeftNothingPending) {
  struct Case {
    const char* what;
    std::function<void(ExactPlatform&)> input;
    const char* log;
  };
  const Case cases[] = {
      // The evaluation of a tuning key comes in the next pass; the picture
      // waits for it.
      {"tuning key",
       [](ExactPlatform& io) {
         io.keys({"A", "", ""});
       },
       "kA k- P W k- P W "},
      // Likewise the readouts of a moved cursor.
      {"cursor key",
       [](ExactPlatform& io) {
         io.keys({kRight, "", ""});
       },
       "kx k- P W k- P W "},
      {"no command",
       [](ExactPlatform& io) {
         io.keys({"~", ""});
       },
       "k~ P W k- P W "},
      // The held right button acts on every pass: the passes go on.
      {"right button held",
       [](ExactPlatform& io) {
         io.mouse(0, 0, 2);
         io.keys({"", ""});
       },
       "k- P w k- P w "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto st = std::make_unique<ProgramState>();
    RecordingPlatform io;
    startProgram(*st, io);
    centreStart(io);
    addElement(io, 'C', "100", 'S');
    io.check([&] { io.recording = true; });
    c.input(io);
    runLoop(*st, io);
    EXPECT_EQ(io.log, c.log);
  }
}

// --- one complete design ---

// Z0 = 50 ohm, f0 = 100 MHz, load 25 - j30 ohm. A series inductor turns the
// load into 25 + j25 (admittance 0.02 - j0.02 S, conductance 1/Z0), then a
// parallel capacitor cancels the -j0.02 S:
//   series X = 25 - (-30) = 55 ohm,  L = 55 / (2 pi 100) = 0.0875352 uH
//   parallel B = 0.02 S,             C = 0.02 / (2 pi 100e-6) = 31.831 pF
// F6 twice puts the readouts on the output of the capacitor.
TEST(MainLoop, LNetworkMatchesTheLoadToZ0) {
  Program p;
  p.io.idle(2);
  p.io.typed("II25\rX-30\r");
  addElement(p.io, 'L', "0.0875352", 'S');
  addElement(p.io, 'C', "31.831", 'P');
  p.io.fkey(6);
  p.io.idle(1);
  p.io.fkey(6);
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.st.elemCount, 2);
  EXPECT_EQ(p.st.selElem, 2);
  EXPECT_NEAR(p.st.pointQuantities.swr, 1, 1e-3);
  EXPECT_NEAR(std::hypot(p.st.nodeGamma[2][0], p.st.nodeGamma[2][1]), 0, 1e-4);
  EXPECT_EQ(cells(p.fb, 11, 60, 8), "SWR= +1.");
}

// `{F8}L0.1{Enter}S{F8}C33{Enter}P` typed quickly, the second F8 pressed
// during the echo of "S": both elements are added, and only the last echo,
// which no key follows, holds its whole second. The first F8 comes to an
// idle main loop, or during the echo of the printer key of "W": that
// command ends its pass, so F8 runs from the service before the next key is
// read, and the second F8 must run from that same service.
TEST(MainLoop, TypingAheadThroughTheEditorLosesNoKey) {
  for (const char* lead : {"", "WE"}) {
    SCOPED_TRACE(lead);
    Program p;
    centreStart(p.io);
    double clockBefore = 0;
    p.io.check([&] { clockBefore = p.io.clockSeconds(); });
    p.io.typed(lead);
    p.io.fkey(8);
    p.io.typed("L0.1\rS");
    p.io.fkey(8);
    p.io.typed("C33\rP");
    p.io.check([&] { EXPECT_NEAR(p.io.clockSeconds() - clockBefore, 1, 0.05); });
    p.io.idle(2);
    // A command key typed during the echo stays for the main loop: "A"
    // tunes the first element up.
    p.io.fkey(8);
    p.io.typed("Z50\r20\rSA");
    p.io.idle(2);
    p.run();
    ASSERT_EQ(p.st.elemCount, 3);
    const struct {
      char kind, connection;
      double value;
    } want[] = {{'L', 'S', 0.1 * 1.01}, {'C', 'P', 33}, {'Z', 'S', 50}};
    for (std::size_t k = 1; k <= 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(p.st.elemData[k][0], want[k - 1].kind);
      EXPECT_FLOAT_EQ(static_cast<float>(p.st.elemData[k][1]), static_cast<float>(want[k - 1].value));
      EXPECT_EQ(p.st.elemData[k][2], want[k - 1].connection);
    }
  }
}

}  // namespace
}  // namespace vtr::test
