// The element editor (F8), the list legend, the selection star (F6) and the
// automatic-tuning exclusion mark, driven by queued keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing/element_editor.h"
#include "editing/start_impedance.h"
#include "editing_fixture.h"
#include "network/network_evaluation.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"
#include "state/message_table.h"
#include "state/program_state.h"

namespace vtr {
namespace {

class ElementEditorTest : public test::EditingFixture<> {
 protected:
  // F8 with the keys of one answer sequence; all keys must be used up.
  void edit(std::string_view script) {
    type(script);
    editElement(st, io);
    EXPECT_TRUE(io.inputExhausted()) << script;
  }

  // A start point at the chart centre (F9 with the cursor there).
  void startAtCentre() {
    st.cursorX = 234;
    st.cursorY = 173;
    setStartAtCursor(st, io);
  }

  int starRow() {
    int found = 0;
    for (int row = 13; row <= 21; ++row) {
      if (fb().cellChar(row, 80) == '*') {
        EXPECT_EQ(found, 0) << "two stars";
        found = row;
      }
    }
    return found;
  }
};

// Keeps the prompt area (rows 22 and 23, columns 60..80) at every pause,
// that is while a single-key answer is echoed.
class PromptRecorder : public HeadlessPlatform {
 public:
  void pauseSeconds(int seconds) override {
    note();
    HeadlessPlatform::pauseSeconds(seconds);
  }
  void pauseUntilInput(int seconds) override {
    note();
    HeadlessPlatform::pauseUntilInput(seconds);
  }
  std::vector<std::string> shown;

 private:
  void note() {
    std::string rows;
    for (int row : {22, 23}) {
      for (int c = 60; c <= 80; ++c) rows += static_cast<char>(display().cellChar(row, c));
      if (row == 22) rows += '|';
    }
    shown.push_back(rows);
  }
};

TEST(ElementEditorPrompts, SingleKeyAnswersAreEchoedAfterTheirPrompts) {
  auto state = std::make_unique<ProgramState>();
  ProgramState& st = *state;
  PromptRecorder io;
  fillMessages(st.messages, "E");
  io.display().setMode();
  io.display().setViewport(1, 1, 470, 348);
  st.z0Ohm = 50;
  st.f0Mhz = 10;
  st.nodeGamma[0][2] = 1;  // a start point at the centre
  const std::string blank21(21, ' ');
  struct Case {
    const char* keys;
    std::vector<std::string> shown;
  } cases[] = {
      {"Z50{Enter}10{Enter}S", {"Comp.type(Z-L-C-T-M)Z|" + blank21, "Conn. (Ser.-Para)S   |" + blank21}},
      {"T0.5{Enter}60{Enter}0.66{Enter}{Enter}92",
       {"Comp.type(Z-L-C-T-M)T|" + blank21, "Attenuation  (dB/m)  |  Conn.(0 1 2 3 4)9  ",
        "Attenuation  (dB/m)  |  Conn.(0 1 2 3 4)2  "}},
      {"z", {"Comp.type(Z-L-C-T-M)z|" + blank21}},
  };
  for (const auto& c : cases) {
    io.shown.clear();
    ASSERT_TRUE(queueKeyScript(io, c.keys).message.empty());
    editElement(st, io);
    EXPECT_TRUE(io.inputExhausted()) << c.keys;
    EXPECT_EQ(io.shown, c.shown) << c.keys;
  }
}

TEST_F(ElementEditorTest, NoStartPointOnlyBeeps) {
  editElement(st, io);  // no key queued: a prompt would end the script
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_EQ(st.elemCount, 0);
  EXPECT_EQ(st.promptSaved, 0);
}

TEST_F(ElementEditorTest, AppendsSeriesInductor) {
  startAtCentre();
  edit("L0.1{Enter}S");
  EXPECT_EQ(io.beeps(), 0);
  EXPECT_EQ(st.elemCount, 1);
  EXPECT_EQ(st.kElem, 1);
  EXPECT_EQ(st.elemData[1][0], 'L');
  EXPECT_DOUBLE_EQ(st.elemData[1][1], 0.1);
  EXPECT_EQ(st.elemData[1][2], 'S');
  EXPECT_EQ(text(13, 60, 14), "L +1.00E-01 S ");
  EXPECT_EQ(st.nodeGamma[1][2], 1);  // its arc is drawn
  EXPECT_EQ(st.selElem, 9);
  EXPECT_EQ(starRow(), 21);
  // A series inductance moves the centre up the x = +j omega L / Z0 circle.
  const double x = 2 * piConst * 10 * 0.1 / 50;
  EXPECT_NEAR(st.nodeGamma[1][0], x * x / (4 + x * x), 1e-12);
  EXPECT_NEAR(st.nodeGamma[1][1], 2 * x / (4 + x * x), 1e-12);
}

TEST_F(ElementEditorTest, NinthElementBeepsAndSelectedElementIsReplaced) {
  startAtCentre();
  for (int i = 0; i < 8; ++i) edit("C100{Enter}S");
  ASSERT_EQ(st.elemCount, 8);
  const auto before = st.elemData;
  editElement(st, io);  // star on row 21: the list is full
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_EQ(st.elemCount, 8);
  EXPECT_EQ(st.elemData, before);

  for (int i = 0; i < 3; ++i) selectNextElement(st, fb());
  ASSERT_EQ(st.selElem, 3);
  ASSERT_EQ(starRow(), 15);
  const Complex node2{st.nodeGamma[2][0], st.nodeGamma[2][1]};
  edit("L1{Enter}P");
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_EQ(st.elemCount, 8);
  EXPECT_EQ(st.elemData[3][0], 'L');
  EXPECT_EQ(st.elemData[3][1], 1);
  EXPECT_EQ(st.elemData[3][2], 'P');
  EXPECT_EQ(st.elemData[2], before[2]);
  EXPECT_EQ(st.elemData[4], before[4]);
  EXPECT_EQ(st.evalFrom, 3);
  EXPECT_EQ(st.evalTo, 8);
  EXPECT_EQ(st.nodeGamma[2][0], node2.re);  // elements before 3 untouched
  EXPECT_EQ(st.nodeGamma[2][1], node2.im);
  EXPECT_EQ(text(15, 60, 14), "L +1.00E+00 P ");
  EXPECT_EQ(st.selElem, 9);
  EXPECT_EQ(starRow(), 21);
}

TEST_F(ElementEditorTest, LowerCaseKindIsRefused) {
  startAtCentre();
  edit("z");
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_EQ(st.elemCount, 0);
}

TEST_F(ElementEditorTest, EmptyValueAbandonsTheEdit) {
  startAtCentre();
  edit("C{Enter}");
  EXPECT_EQ(io.beeps(), 0);
  EXPECT_EQ(st.elemCount, 0);
}

TEST_F(ElementEditorTest, ZeroIsAValue) {
  startAtCentre();
  edit("C0{Enter}P");
  EXPECT_EQ(st.elemCount, 1);
  EXPECT_EQ(st.elemData[1][1], 0);
}

TEST_F(ElementEditorTest, LowerCaseConnectionAsksReactanceAgain) {
  startAtCentre();
  // "s" refused: back to the reactance, whose second answer is kept.
  edit("Z50{Enter}10{Enter}s20{Enter}S");
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_EQ(st.elemCount, 1);
  EXPECT_EQ(st.elemData[1][0], 'Z');
  EXPECT_EQ(st.elemData[1][1], 50);
  EXPECT_EQ(st.elemData[1][2], 'S');
  EXPECT_EQ(st.elemAux[1][0], 20);
}

TEST_F(ElementEditorTest, EmptyReactanceIsZeroAndAnswerTextsCarryOver) {
  startAtCentre();
  edit("Z50{Enter}{Enter}P");
  EXPECT_EQ(st.elemAux[1][0], 0);
  // The three answer texts live on: an "L" stores what the last "T" left.
  edit("T1{Enter}75{Enter}0.8{Enter}0.01{Enter}0");
  edit("L1{Enter}S");
  EXPECT_EQ(st.elemAux[3][0], 75);
  EXPECT_DOUBLE_EQ(st.elemAux[3][1], 0.8);
  EXPECT_DOUBLE_EQ(st.elemAux[3][2], 0.01);
}

TEST_F(ElementEditorTest, TransformerHasBlankConnection) {
  startAtCentre();
  edit("M2{Enter}");
  EXPECT_EQ(st.elemData[1][0], 'M');
  EXPECT_EQ(st.elemData[1][2], ' ');
  EXPECT_EQ(text(13, 60, 14), "M +2.00E+00   ");
}

TEST_F(ElementEditorTest, LineWithEmptySpeedFactorAndPicturesRestored) {
  startAtCentre();
  // A pattern over the middle strip, so that any pixel the pictures leave
  // behind shows.
  fb().resetViewport();
  for (int y = 110; y <= 240; ++y)
    for (int x = 0; x <= 471; ++x) fb().setPixel(x, y, (x * 7 + y * 3) % 16);
  fb().setViewport(1, 1, 470, 348);
  const auto refState = std::make_unique<ProgramState>(st);
  Framebuffer refFb = fb();

  // Empty velocity factor: back to the line impedance. Empty attenuation: 0.
  // Connection 7 refused, 2 taken; the pictures are on the screen meanwhile.
  bool picturesSeen = false;
  io.onSnapshot = [&](const std::string&, const std::string&) {
    picturesSeen = true;
    EXPECT_EQ(fb().screenPixel(8, 118), 14);
    EXPECT_EQ(fb().cellChar(16, 7), '0');
    EXPECT_EQ(fb().cellChar(16, 53), '4');
    EXPECT_EQ(fb().screenPixel(10, 173), 0);
    EXPECT_EQ(fb().screenPixel(20, 139), 15);             // rail of connection 0
    EXPECT_EQ(fb().screenPixel(388 + 44, 129 + 45), 15);  // short of connection 4
  };
  type("T0.5{Enter}75{Enter}{Enter}60{Enter}0.66{Enter}{Enter}7");
  io.queueSnapshot("check", "");
  type("2");
  editElement(st, io);
  EXPECT_TRUE(io.inputExhausted());
  EXPECT_TRUE(picturesSeen);
  EXPECT_EQ(io.beeps(), 1);
  ASSERT_EQ(st.elemCount, 1);
  EXPECT_EQ(st.elemData[1][0], 'T');
  EXPECT_DOUBLE_EQ(st.elemData[1][1], 0.5);
  EXPECT_EQ(st.elemData[1][2], '2');
  EXPECT_EQ(st.elemAux[1][0], 60);
  EXPECT_DOUBLE_EQ(st.elemAux[1][1], 0.66);
  EXPECT_EQ(st.elemAux[1][2], 0);

  // The chart must be the old picture plus the new arc: the same element
  // evaluated straight onto a copy of the old screen gives it pixel for pixel.
  ProgramState& ref = *refState;
  ref.elemCount = 1;
  ref.elemData[1] = {'T', 0.5, '2', 0, 0, 0};
  ref.elemAux[1] = {60, 0.66, 0};
  ref.evalFrom = 1;
  ref.evalTo = 1;
  evaluateNetwork(ref, refFb);
  int differing = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x <= 471; ++x)
      if (fb().screenPixel(x, y) != refFb.screenPixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(fb().viewportX0(), 1);
  EXPECT_EQ(fb().viewportY0(), 1);
}

TEST_F(ElementEditorTest, PromptAreaRestoredAfterEdit) {
  startAtCentre();  // the start-impedance status stays in the prompt area
  const std::vector<int> status = promptPixels();
  edit("C100{Enter}S");
  EXPECT_EQ(promptPixels(), status);
  edit("Z50{Enter}10{Enter}s{Enter}S");  // with a refused connection
  EXPECT_EQ(promptPixels(), status);
  edit("q");  // a refused kind
  EXPECT_EQ(promptPixels(), status);
}

TEST_F(ElementEditorTest, KeyLegendAndSelectionCycle) {
  showKeyLegend(st, fb());
  EXPECT_EQ(text(13, 73, 4), " A-Z");
  EXPECT_EQ(text(20, 73, 4), " K-,");
  EXPECT_EQ(text(21, 60, 17), "start\xaa    cursor\xc4");
  EXPECT_EQ(starRow(), 21);
  selectNextElement(st, fb());  // no elements: stays on row 21
  EXPECT_EQ(starRow(), 21);
  EXPECT_EQ(st.selPointMode, 0);

  startAtCentre();
  edit("C100{Enter}S");
  edit("L1{Enter}P");
  edit("C50{Enter}P");
  const int expected[] = {13, 14, 15, 21, 13};
  for (int row : expected) {
    selectNextElement(st, fb());
    EXPECT_EQ(starRow(), row);
    EXPECT_EQ(st.selPointMode, row == 21 ? 0 : 1);
    if (row != 21) {
      // The readouts show the node after the selected element.
      EXPECT_EQ(st.gammaRe, st.nodeGamma[static_cast<std::size_t>(row - 12)][0]);
    }
  }
  deselectElement(st, fb());
  EXPECT_EQ(starRow(), 21);
  EXPECT_EQ(st.selElem, 9);
}

TEST_F(ElementEditorTest, NoAutoToggle) {
  startAtCentre();
  edit("C100{Enter}S");
  edit("L1{Enter}P");
  toggleNoAuto(st, fb());  // star on row 21: nothing
  EXPECT_EQ(st.noAutoCount, 0);
  EXPECT_EQ(st.noAutoFlag, (Column<int16, 9>{}));
  selectNextElement(st, fb());
  selectNextElement(st, fb());
  toggleNoAuto(st, fb());
  EXPECT_EQ(st.noAutoFlag[2], 1);
  EXPECT_EQ(st.noAutoCount, 1);
  EXPECT_EQ(fb().cellChar(14, 78), 'X');
  // The "X" is light red; the text colour goes back to white.
  bool red = false;
  for (int y = 14 * 13; y < 14 * 14; ++y)
    for (int x = 8 * 77; x < 8 * 78; ++x) red = red || fb().screenPixel(x, y) == 12;
  EXPECT_TRUE(red);
  EXPECT_EQ(fb().textColour(), 15);
  toggleNoAuto(st, fb());
  EXPECT_EQ(st.noAutoFlag[2], 0);
  EXPECT_EQ(st.noAutoCount, 0);
  EXPECT_EQ(fb().cellChar(14, 78), ' ');
}

}  // namespace
}  // namespace vtr
