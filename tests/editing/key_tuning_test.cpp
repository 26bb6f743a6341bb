// Key tuning strokes on element values, auxiliary parameters and f0, the
// range they leave for the deferred evaluation, and the tuning step.
#include "editing/key_tuning.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "state/message_table.h"

namespace vtr {
namespace {

// Reads `len` character cells rightwards from `col`, so comparisons cover padding blanks as well
// as the printed text.
std::string cells(const Framebuffer& fb, int row, int col, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(fb.cellChar(row, col + i));
  return s;
}

// Member order matters: `st` is bound to the object `owned` holds and `fb` to the display inside
// `io`, so each reference must be declared after its source.
struct Tuning : ::testing::Test {
  std::unique_ptr<ProgramState> owned = std::make_unique<ProgramState>();
  ProgramState& st = *owned;
  HeadlessPlatform io;
  Framebuffer& fb = io.display();

  void SetUp() override {
    fillMessages(st.messages, "E");
    fb.setViewport(1, 1, 470, 348);
  }
  // Writes the row whole, resetting the auxiliary value to 0 unless one is given. The element
  // count is only raised, so rewriting element 1 never shortens a longer chain.
  void element(int k, double kind, double value, double conn, double aux0 = 0) {
    const auto r = static_cast<std::size_t>(k);
    st.elemData[r][0] = kind;
    st.elemData[r][1] = value;
    st.elemData[r][2] = conn;
    st.elemAux[r][0] = aux0;
    if (k > st.elemCount) st.elemCount = k;
  }
};

using Stroke = void (*)(ProgramState&, Platform&, int);

// The step is a fraction in ten-thousandths: 100 multiplies by 1.01 or 0.99, 10 by 1.001, and 1000
// downwards by 0.9. An up and down pair therefore does not return to the start value.
TEST_F(Tuning, StrokesAreMultiplicativeAndKeepSignAndZero) {
  struct Case {
    const char* name;
    int16 step;
    double start;
    std::vector<Stroke> strokes;
    double expected;
  };
  const Case cases[] = {
      {"up", 100, 100, {tuneUp}, 100 * 1.01},
      {"up then down", 100, 100, {tuneUp, tuneDown}, 100 * 1.01 * 0.99},
      {"fine", 10, 100, {tuneUp}, 100 * 1.001},
      {"coarse down", 1000, 100, {tuneDown}, 100 * (1 - 0.1)},
      {"zero stays", 1000, 0, {tuneUp, tuneUp}, 0},
      {"negative keeps sign", 100, -50, {tuneUp}, -50 * 1.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    st.tuneStep = c.step;
    element(1, kKindC, c.start, kConnSeries);
    for (Stroke s : c.strokes) s(st, io, 1);
    EXPECT_DOUBLE_EQ(st.elemData[1][1], c.expected);
    EXPECT_EQ(st.reevalPending, 1);
    EXPECT_EQ(st.kElem, 1);
    // The cases share one state, so the flag is cleared to make the next case prove that its own
    // strokes set it.
    st.reevalPending = 0;
  }
  // 100 pF up then down: 99.99 pF.
  EXPECT_NEAR(100 * 1.01 * 0.99, 99.99, 1e-12);
}

TEST_F(Tuning, ElementAboveTheChainIsIgnored) {
  element(1, kKindC, 100, kConnSeries);
  // Written directly, not through element(), so that the count stays 1 and row 2 lies beyond the
  // chain.
  st.elemData[2][1] = 47;  // left from an earlier, longer network
  st.elemAux[2][0] = 12;
  tuneUp(st, io, 2);
  tuneAuxDown(st, io, 2);
  // The element number is recorded even though the stroke changes nothing.
  EXPECT_EQ(st.kElem, 2);
  EXPECT_EQ(st.elemData[2][1], 47);
  EXPECT_EQ(st.elemAux[2][0], 12);
  EXPECT_EQ(st.reevalPending, 0);
  EXPECT_EQ(cells(fb, 14, 60, 13), std::string(13, ' '));
  EXPECT_EQ(io.beeps(), 0);
}

TEST_F(Tuning, AuxiliaryStrokeShowsTheAuxiliaryValueUntilTheValueChanges) {
  element(1, kKindZ, 50, kConnSeries, 20);
  tuneAuxUp(st, io, 1);
  EXPECT_DOUBLE_EQ(st.elemAux[1][0], 20.2);
  EXPECT_EQ(st.elemData[1][1], 50);
  // Element 1 is listed in row 13; 20 * 1.01 = 20.2 appears in place of the main value 50.
  EXPECT_EQ(cells(fb, 13, 60, 13), "Z +2.02E+01 S");
  tuneAuxDown(st, io, 1);
  EXPECT_DOUBLE_EQ(st.elemAux[1][0], 20 * 1.01 * 0.99);
  tuneUp(st, io, 1);
  EXPECT_EQ(cells(fb, 13, 60, 13), "Z +5.05E+01 S");
  // There is no auxiliary parameter of f0.
  const double f0 = st.f0Mhz;
  // Clears the flag left by the strokes above, so the final check speaks for the f0 stroke alone.
  st.reevalPending = 0;
  tuneAuxUp(st, io, 0);
  EXPECT_EQ(st.f0Mhz, f0);
  EXPECT_EQ(st.elemAux[0][0], 0);
  EXPECT_EQ(st.reevalPending, 0);
}

TEST_F(Tuning, DeferredRangeStartsAtTheLowestElementChanged) {
  element(1, kKindC, 100, kConnSeries);
  element(2, kKindL, 0.1, kConnSeries);
  element(3, kKindC, 10, kConnParallel);
  tuneUp(st, io, 3);
  EXPECT_EQ(st.evalFrom, 3);
  tuneDown(st, io, 1);
  EXPECT_EQ(st.evalFrom, 1);
  tuneAuxUp(st, io, 2);
  // The start is the minimum so far: 3, then 1, and a later stroke on element 2 leaves it at 1.
  EXPECT_EQ(st.evalFrom, 1);
  EXPECT_EQ(st.evalTo, 3);
  // Once the main loop has evaluated, the range starts afresh.
  st.reevalPending = 0;
  // With nothing pending the old start of 1 is dropped; were it kept, the minimum would still be
  // 1.
  tuneUp(st, io, 2);
  EXPECT_EQ(st.evalFrom, 2);
}

TEST_F(Tuning, StrokeOnANodeShownByF6GivesTheReadoutsBackToTheCursor) {
  element(1, kKindC, 100, kConnSeries);
  element(2, kKindL, 0.1, kConnSeries);
  // Selects element 2 by hand, with its star in row 14. The stroke goes to element 1, showing that
  // the selection is given up even when another element is tuned.
  st.selElem = 2;
  st.selPointMode = 1;
  fb.printText(14, 80, "*", 15);
  tuneUp(st, io, 1);
  EXPECT_EQ(st.selElem, 9);
  EXPECT_EQ(st.selPointMode, 0);
  EXPECT_EQ(fb.cellChar(14, 80), ' ');
  EXPECT_EQ(fb.cellChar(21, 80), '*');
}

// Unlike element values, f0 moves by addition: step 100 is 1 MHz, step 10 is 0.1 MHz and step 1000
// is 10 MHz.
TEST_F(Tuning, F0StrokesMoveByTheStepAndZeroAsksAgain) {
  st.f0Mhz = 100;
  tuneUp(st, io, 0);
  EXPECT_EQ(st.f0Mhz, 101);
  EXPECT_EQ(cells(fb, 2, 60, 16), "    101.0000 MHz");
  st.tuneStep = 10;
  tuneDown(st, io, 0);
  EXPECT_DOUBLE_EQ(st.f0Mhz, 100.9);
  // Step 1000 from 10 MHz: exactly 0, and f0 is asked for.
  st.tuneStep = 1000;
  st.f0Mhz = 10;
  // Queued before the stroke because the entry field reads its keys inside tuneDown.
  io.queueKeys("0\r25\r");  // 0 is refused, 25 taken
  tuneDown(st, io, 0);
  EXPECT_EQ(st.f0Mhz, 25);
  EXPECT_TRUE(io.inputExhausted());
  // A negative f0 is accepted.
  st.f0Mhz = 5;
  // 5 - 10 = -5. No keys are queued here, so the stroke has to finish without asking for f0.
  tuneDown(st, io, 0);
  EXPECT_EQ(st.f0Mhz, -5);
}

TEST_F(Tuning, StepCyclesThroughItsThreeSizesWithABeep) {
  // The fourth stroke returns to 10, which shows the cycle wrapping round.
  for (int expected : {10, 1000, 100, 10}) {
    cycleTuneStep(st, io);
    EXPECT_EQ(st.tuneStep, expected);
    EXPECT_EQ(st.tuneStepSaved, expected);
  }
  EXPECT_EQ(io.beeps(), 4);
  // A step of another size stays as it is.
  st.tuneStep = 37;
  cycleTuneStep(st, io);
  EXPECT_EQ(st.tuneStep, 37);
  // The saved copy is updated even when the step itself does not change.
  EXPECT_EQ(st.tuneStepSaved, 37);
}

}  // namespace
}  // namespace vtr
