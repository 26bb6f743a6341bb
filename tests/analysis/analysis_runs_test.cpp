// The MonteCarlo run (F10) and the frequency sweep ("!") driven through the
// main loop: prompts, trials and steps, the marked-point list, Esc, and
// what they put back at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../app/main_loop_fixture.h"
#include "analysis/frequency_sweep.h"
#include "chart/chart_frame.h"
#include "rf/uniform_random.h"
#include "state/message_table.h"

namespace vtr {
namespace {

using test::cells;
using test::ExactPlatform;
using test::screenPixels;

// The polls of a run between its trials or steps are answered here, not from
// the poll list: "" (no key), or Esc at one chosen trial or step.
class RunWatch : public ExactPlatform {
 public:
  std::string pollKeyWhileRunning() override {
    ++steps;
    if (onStep) onStep();
    return steps == escAt ? std::string(1, 27) : std::string();
  }
  void pauseSeconds(int seconds) override {
    if (onPause) onPause(seconds);
    ExactPlatform::pauseSeconds(seconds);
  }
  std::function<void()> onStep;
  std::function<void(int)> onPause;
  int steps = 0;
  int escAt = 0;  // 0 = never
};

// Number of pixels of `colour` in the cells of `row` from column `col` on.
int pixelsInCells(const Framebuffer& fb, int row, int col, int len, int colour) {
  int n = 0;
  for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y)
    for (int x = (col - 1) * kCellWidth; x < (col - 1 + len) * kCellWidth; ++x)
      n += fb.screenPixel(x, y) == colour;
  return n;
}

// What the screen shows while a run pauses: the 2 seconds of a full list.
struct PauseWatch {
  int seconds = 0;
  std::string text;
  int warningPixels = 0, whitePixels = 0;
  void watch(RunWatch& io) {
    io.onPause = [this, &io](int s) {
      seconds = s;
      text = cells(io.display(), 23, 60, 19);
      warningPixels = pixelsInCells(io.display(), 23, 60, 19, 12);
      whitePixels = pixelsInCells(io.display(), 23, 60, 19, 15);
    };
  }
  void expectBufferFull() const {
    EXPECT_EQ(seconds, 2);
    EXPECT_EQ(text, "    Buffer full    ");
    EXPECT_GT(warningPixels, 0);
    EXPECT_EQ(whitePixels, 0);
  }
};

struct Program {
  std::unique_ptr<ProgramState> owned = std::make_unique<ProgramState>();
  ProgramState& st = *owned;
  RunWatch io;
  Framebuffer& fb = io.display();

  // Start point at the chart centre (F9), then a series L and a parallel C.
  Program() {
    test::startProgram(st, io);
    io.idle(2);
    io.fkey(9);
    io.idle(2);
    test::addElement(io, 'L', "0.05", 'S');
    test::addElement(io, 'C', "20", 'P');
  }
  void command(int fkey, const std::string& typed) {
    io.idle(2);
    if (fkey != 0) io.fkey(fkey);
    io.idle(2);
    io.typed(typed);
    io.idle(2);
  }
  void monteCarlo(const std::string& answers) { command(10, answers); }
  void sweep(const std::string& answers) { command(0, "!" + answers); }
  void run() { test::runLoop(st, io); }
  // Runs the queued keys so far, then `f` (at the next poll).
  void then(std::function<void()> f) { io.check(std::move(f)); }

  std::vector<std::pair<int, int>> marks() const {
    std::vector<std::pair<int, int>> m;
    for (int i = 0; i < st.markCount; ++i) m.emplace_back(st.markList[i][0], st.markList[i][1]);
    return m;
  }
};

// [SECTION] MonteCarlo

TEST(MonteCarlo, ZeroTrialsGiveBackTheNominalPathAndAnEmptyList) {
  Program p;
  std::vector<std::uint8_t> before;
  Table<double, 11, 6> data{};
  p.then([&] {
    before = screenPixels(p.fb);
    data = p.st.elemData;
  });
  p.monteCarlo("10\r10\r10\r10\r10\r10\r0\r");
  p.then([&] {
    EXPECT_EQ(p.io.steps, 0);
    EXPECT_EQ(p.st.markCount, 0);
    EXPECT_EQ(test::differingPixels(before, screenPixels(p.fb)), 0);
    EXPECT_EQ(p.st.elemData, data);
    EXPECT_EQ(p.st.ptsPerArcNew, p.st.ptsPerArcSet);
  });
  p.run();
}

TEST(MonteCarlo, ZeroTolerancesRecordTheNominalPointOnceWhileKCountsOn) {
  Program p;
  std::string kText;
  p.io.onStep = [&] {
    if (p.io.steps == 3) kText = cells(p.fb, 23, 71, 3);
  };
  p.monteCarlo("0\r0\r0\r0\r0\r0\r5\r");
  p.run();
  EXPECT_EQ(p.io.steps, 5);
  EXPECT_EQ(p.st.markCount, 1);
  EXPECT_EQ(kText, " 2 ");
}

TEST(MonteCarlo, RecordedDotsAreWhatTheCaretToggles) {
  Program p;
  p.monteCarlo("0\r20\r20\r0\r0\r0\r300\r");
  std::vector<std::uint8_t> dotted;
  p.then([&] { dotted = screenPixels(p.fb); });
  p.io.typed("^");
  p.io.idle(2);
  std::vector<std::uint8_t> hidden;
  p.then([&] { hidden = screenPixels(p.fb); });
  p.run();
  ASSERT_GT(p.st.markCount, 20);
  EXPECT_LT(p.st.markCount, 300);
  std::set<int> expected;
  for (auto [x, y] : p.marks()) expected.insert((y + 1) * kScreenWidth + x + 1);
  EXPECT_EQ(expected.size(), static_cast<std::size_t>(p.st.markCount));  // no point twice
  std::set<int> changed;
  for (std::size_t i = 0; i < dotted.size(); ++i) {
    if (dotted[i] == hidden[i]) continue;
    changed.insert(static_cast<int>(i));
    EXPECT_EQ(dotted[i] ^ hidden[i], 10);
  }
  EXPECT_EQ(changed, expected);
}

TEST(MonteCarlo, TheSameAnswersGiveTheSameDotsInEveryFreshRunAndTheSequenceGoesOn) {
  const std::string answers = "5\r5\r5\r0\r0\r0\r100\r";
  Program a, b;
  a.monteCarlo(answers);
  std::vector<std::pair<int, int>> firstRun;
  a.then([&] { firstRun = a.marks(); });
  a.monteCarlo(answers);
  b.monteCarlo(answers);
  a.run();
  b.run();
  EXPECT_EQ(firstRun, b.marks());
  EXPECT_NE(a.marks(), firstRun);  // the second run continues the sequence
  // Three draws per trial (L and C of the chain, one each) since the seed.
  std::uint64_t s = kRandomSeed;
  for (int i = 0; i < 200 * 2; ++i) nextUniform(s);
  EXPECT_EQ(a.st.randomState, s);
}

TEST(MonteCarlo, OutOfRangeAnswersBeepAndToleranceOfCTakesAnyValue) {
  struct Case {
    const char* name;
    std::string answers;
    int beeps;
    int trials;
  };
  const Case cases[] = {
      {"Z above 100 asked again", "101\r1\r0\r0\r0\r0\r0\r3\r", 1, 3},
      {"L below 0 asked again", "0\r0\r-1\r0\r0\r0\r0\r3\r", 1, 3},
      {"C above 100 taken", "0\r150\r0\r0\r0\r0\r3\r", 0, 3},
      {"C below 0 taken", "0\r-5\r0\r0\r0\r0\r3\r", 0, 3},
      {"negative count is 0", "0\r0\r0\r0\r0\r0\r-4\r", 1, 0},
      {"count above the limit", "0\r0\r0\r0\r0\r0\r1E6\r", 1, 99999},
      {"fractional count", "0\r0\r0\r0\r0\r0\r2.5\r", 0, 2},
  };
  for (const Case& c : cases) {
    Program p;
    int beeps0 = -1;
    p.then([&] { beeps0 = p.io.beeps(); });
    p.monteCarlo(c.answers);
    p.run();
    EXPECT_EQ(p.io.beeps() - beeps0, c.beeps) << c.name;
    EXPECT_EQ(p.io.steps, c.trials) << c.name;
  }
}

TEST(MonteCarlo, EscEndsTheRunAfterTheCurrentTrialAndTheNominalComesBack) {
  Program p;
  Table<double, 11, 6> data{};
  Table<double, 11, 3> aux{};
  std::vector<std::uint8_t> before;
  p.then([&] {
    data = p.st.elemData;
    aux = p.st.elemAux;
    before = screenPixels(p.fb);
  });
  p.io.escAt = 4;
  p.monteCarlo("50\r50\r50\r50\r50\r50\r1000\r");
  p.run();
  EXPECT_EQ(p.io.steps, 4);
  EXPECT_EQ(p.st.elemData, data);
  EXPECT_EQ(p.st.elemAux, aux);
  EXPECT_EQ(p.st.ptsPerArcNew, p.st.ptsPerArcSet);
  // Only the dots differ from the nominal picture.
  const auto after = screenPixels(p.fb);
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
  EXPECT_EQ(changed, p.st.markCount);
}

TEST(MonteCarlo, AFullListStopsTheRunWithItsMessageAndBeeps) {
  Program p;
  int beeps0 = 0;
  PauseWatch pause;
  p.then([&] {
    beeps0 = p.io.beeps();
    pause.watch(p.io);  // from the run on, not the editor's pauses
  });
  p.monteCarlo("0\r100\r100\r0\r0\r0\r99999\r");
  p.run();
  EXPECT_EQ(p.st.markCount, 5000);
  EXPECT_LT(p.io.steps, 99999);
  EXPECT_EQ(p.io.beeps() - beeps0, 4);  // 4000, 4500, 4999, full
  pause.expectBufferFull();
  EXPECT_EQ(p.fb.textColour(), 15);
}

// [SECTION] Sweep

// The running frequency and the list's growth at every step of a sweep.
struct SweepSteps {
  std::vector<double> f;
  std::vector<double> added;
  double count0 = 0;
  void watch(Program& p) {
    p.io.onStep = [this, &p] {
      f.push_back(p.st.f0Mhz);
      added.push_back(p.st.markCount - count0);
      count0 = p.st.markCount;
    };
  }
};

TEST(Sweep, HundredToTwoHundredInTensWithCrossesEveryFifthStep) {
  Program p;
  SweepSteps s;
  s.watch(p);
  p.sweep("100\r200\r10\r5\r");
  p.run();
  ASSERT_EQ(s.f.size(), 11u);
  for (std::size_t i = 0; i < s.f.size(); ++i) {
    EXPECT_DOUBLE_EQ(s.f[i], 100 + 10.0 * static_cast<double>(i));
    // A step with a cross adds its dot and cross pixels; one without adds
    // its dot alone.
    const bool cross = i == 0 || i == 5 || i == 10;
    if (cross) {
      EXPECT_GT(s.added[i], 1) << s.f[i];
    } else {
      EXPECT_LE(s.added[i], 1) << s.f[i];
    }
  }
  EXPECT_EQ(p.st.f0Mhz, 100);
  EXPECT_EQ(cells(p.fb, 2, 60, 21), "    100.0000 MHz     ");
  EXPECT_EQ(p.st.ptsPerArcNew, p.st.ptsPerArcSet);
}

TEST(Sweep, EveryStepGetsACrossWhenNIsOneOrLess) {
  for (const char* n : {"1", "0", "-3", "1.4"}) {
    Program p;
    SweepSteps s;
    s.watch(p);
    p.sweep(std::string("100\r130\r10\r") + n + "\r");
    p.run();
    ASSERT_EQ(s.added.size(), 4u) << n;
    for (double a : s.added) EXPECT_GT(a, 1) << n;
  }
}

TEST(Sweep, AStepAwayFromTheStopMakesNoStepAndLeavesF0Alone) {
  Program p;
  SweepSteps s;
  s.watch(p);
  p.sweep("100\r200\r-10\r1\r");
  p.run();
  EXPECT_TRUE(s.f.empty());
  EXPECT_EQ(p.st.markCount, 0);
  EXPECT_EQ(p.st.f0Mhz, 100);
}

TEST(Sweep, ADownwardSweepAndAStepOfZeroThatRunsUntilEsc) {
  {
    Program p;
    SweepSteps s;
    s.watch(p);
    p.sweep("200\r100\r-50\r1\r");
    p.run();
    EXPECT_EQ(s.f, (std::vector<double>{200, 150, 100}));
  }
  Program p;
  SweepSteps s;
  s.watch(p);
  p.io.escAt = 7;
  p.sweep("150\r200\r0\r2\r");
  p.run();
  EXPECT_EQ(s.f, std::vector<double>(7, 150));
  EXPECT_EQ(p.st.markCount, 13);  // one dot and one cross: later steps find them there
  EXPECT_EQ(p.st.f0Mhz, 100);
}

TEST(Sweep, ARunningFrequencyOfZeroAsksForF0AndGoesOnFromIt) {
  Program p;
  SweepSteps s;
  s.watch(p);
  p.sweep("-20\r25\r20\r1\r");
  p.io.typed("7\r");  // f0 asked at the step of 0 MHz
  p.io.idle(2);
  p.run();
  EXPECT_EQ(s.f, (std::vector<double>{-20, 7}));
  EXPECT_EQ(p.st.f0Mhz, 100);
}

TEST(Sweep, AFullListEndsItAtTheDotThatFillsItWhetherEndPointOrCross) {
  // markCount is set near the limit after the first step, so that the list
  // fills at the next step: by its end-point dot alone, or by a dot of its
  // cross (which tests the list as well), never past the limit.
  struct Case {
    const char* name;
    const char* perMarker;
    double preset;
  };
  const Case cases[] = {{"dots only", "1000", 4998}, {"a cross every step", "1", 4990}};
  for (const Case& c : cases) {
    Program p;
    PauseWatch pause;
    int beeps0 = 0;
    p.then([&] {
      beeps0 = p.io.beeps();
      pause.watch(p.io);
    });
    p.io.onStep = [&] {
      if (p.io.steps == 1) p.st.markCount = c.preset;
    };
    p.sweep(std::string("100\r200\r10\r") + c.perMarker + "\r");
    p.run();
    EXPECT_EQ(p.st.markCount, 5000) << c.name;
    EXPECT_EQ(p.io.beeps() - beeps0, 2) << c.name;  // 4999, full
    pause.expectBufferFull();
    EXPECT_EQ(p.st.f0Mhz, 100) << c.name;
    EXPECT_EQ(cells(p.fb, 24, 60, 19), std::string(19, ' ')) << c.name;
    EXPECT_EQ(p.st.ptsPerArcNew, p.st.ptsPerArcSet) << c.name;
  }
}

// [SECTION] Cross

// markCross on its own, around a mark on a black chart whose twelve cross
// pixels are given colours first.
TEST(MarkCross, VisitsTheTwelvePixelsInOrderAndSkipsThoseThatReadNineToFourteen) {
  auto owned = std::make_unique<ProgramState>();
  ProgramState& st = *owned;
  HeadlessPlatform io;
  Framebuffer& fb = io.display();
  fillMessages(st.messages, "E");
  fb.setMode();
  drawChartFrame(fb);
  makeMarkerImages(st, fb);
  st.markX = 100.4;  // rounded to the pixel (100, 200)
  st.markY = 199.6;
  const int order[12][2] = {{101, 200}, {102, 200}, {103, 200}, {99, 200},  {98, 200},  {97, 200},
                            {100, 201}, {100, 202}, {100, 203}, {100, 199}, {100, 198}, {100, 197}};
  // Colour of each cross pixel before the cross: 9..14 are skipped, 0..8 and
  // 15 get a dot (colour XOR 10).
  const int before[12] = {0, 9, 8, 14, 15, 10, 1, 12, 7, 0, 13, 11};
  for (int i = 0; i < 12; ++i) fb.setPixel(order[i][0], order[i][1], before[i]);
  st.markCount = 3;
  markCross(st, io);
  std::vector<std::pair<int, int>> listed;
  for (int i = 3; i < st.markCount; ++i) listed.emplace_back(st.markList[i][0], st.markList[i][1]);
  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < 12; ++i) {
    const bool dotted = before[i] <= 8 || before[i] == 15;
    if (dotted) expected.emplace_back(order[i][0], order[i][1]);
    EXPECT_EQ(fb.pixel(order[i][0], order[i][1]), dotted ? before[i] ^ 10 : before[i]) << i;
  }
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(fb.pixel(100, 200), 0);  // the mark itself is not touched
  const std::string count = " " + std::to_string(3 + expected.size()) + " ";
  EXPECT_EQ(cells(fb, 23, 67, static_cast<int>(count.size())), count);
  EXPECT_EQ(io.beeps(), 0);
}

}  // namespace
}  // namespace vtr
