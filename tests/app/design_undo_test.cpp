// Undo, redo and Del through the main loop: what counts as one step, the
// chart given back exactly, the exclusions moving with the chain, and the
// keys where a prompt has the keyboard.
#include "app/design_undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "main_loop_fixture.h"

namespace vtr::test {
namespace {

const std::string kCtrlZ = "\x1a", kCtrlY = "\x19", kDel{'\0', 83};

// The chart area (1,1)-(470,348), where the path, the markers, the grids
// and the cursor are drawn.
std::vector<std::uint8_t> chartPixels(const Framebuffer& fb) {
  std::vector<std::uint8_t> v;
  for (int y = 1; y <= 348; ++y)
    for (int x = 1; x <= 470; ++x) v.push_back(static_cast<std::uint8_t>(fb.screenPixel(x, y)));
  return v;
}

void twoElements(ExactPlatform& io) {
  io.idle(2);
  io.fkey(9);
  addElement(io, 'C', "100", 'S');
  addElement(io, 'L', "0.1", 'P');
}

TEST(DesignUndo, UndoBeforeTheDeferredRedrawGivesBackTheChart) {
  Program p;
  p.io.keys({kRight, kRight, kUp});  // the start point off the centre
  twoElements(p.io);
  std::vector<std::uint8_t> chart;
  double value = 0;
  p.io.check([&] {
    chart = chartPixels(p.fb);
    value = p.st.elemData[1][1];
  });
  // Keys back to back: the tuning strokes' redraw is still pending when
  // ctrl-Z comes.
  p.io.keys({"A", "A", "S", kCtrlZ});
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(p.st.elemData[1][1], value * 1.01 * 1.01);  // "S" was its own step
    EXPECT_NE(chartPixels(p.fb), chart);
  });
  p.io.keys({kCtrlZ});
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(p.st.elemData[1][1], value);
    EXPECT_EQ(p.st.reevalPending, 0);
    EXPECT_EQ(chartPixels(p.fb), chart);
  });
  p.run();
}

TEST(DesignUndo, ARunOfATuningKeyEndsAtAnyOtherKey) {
  Program p;
  twoElements(p.io);
  std::size_t steps = 0;
  p.io.check([&] { steps = p.st.designHistory.undoSteps(); });
  // Held (back to back), pressed again after a pass without a key, then
  // after a cursor key and after a key the loop ignores: three steps.
  p.io.keys({"A", "A"});
  p.io.idle(2);
  p.io.keys({"A"});
  p.io.idle(2);
  p.io.keys({kUp});
  p.io.idle(2);
  p.io.keys({"A", "Q", "A"});
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.st.designHistory.undoSteps(), steps + 3);
}

TEST(DesignUndo, TheRightButtonHeldIsOneStepAndTheCursorStays) {
  Program p;
  p.io.idle(2);
  std::vector<std::uint8_t> chart;
  p.io.check([&] { chart = chartPixels(p.fb); });
  p.io.mouse(0, 0, 2);
  p.io.keys({kRight});
  p.io.idle(1);
  p.io.keys({kRight});
  p.io.idle(1);
  p.io.mouse(0, 0, 0);
  p.io.idle(2);
  p.io.check([&] { EXPECT_EQ(p.st.arcPixels[0][0], 236); });
  p.io.keys({kCtrlZ});
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(p.st.nodeGamma[0][2], 0);  // no start point, no marker
    EXPECT_EQ(p.st.cursorX, 236);
    const std::vector<std::uint8_t> now = chartPixels(p.fb);
    // Only the cursor moved.
    EXPECT_LE(differingPixels(now, chart), 40);
  });
  const int beeps = p.io.beeps();
  p.io.keys({kCtrlZ});  // nothing left to undo
  p.io.idle(1);
  p.io.keys({kCtrlY});
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.io.beeps(), beeps + 1);
  EXPECT_EQ(p.st.nodeGamma[0][2], 1);
  EXPECT_EQ(p.st.arcPixels[0][0], 236);
}

TEST(DesignUndo, DelClosesUpTheChainWithItsExclusions) {
  Program p;
  twoElements(p.io);
  addElement(p.io, 'C', "47", 'P');
  const int beeps = p.io.beeps();
  p.io.check([&] { EXPECT_EQ(p.st.elemCount, 3); });
  p.io.keys({kDel});  // nothing selected: a beep
  p.io.idle(1);
  // Element 3 excluded, then element 1 selected and removed.
  for (int i = 0; i < 3; ++i) p.io.fkey(6);
  p.io.typed("/");
  p.io.fkey(6);
  p.io.fkey(6);
  p.io.idle(1);
  p.io.check([&] { EXPECT_EQ(p.st.selElem, 1); });
  p.io.keys({kDel});
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(p.io.beeps(), beeps + 1);
    EXPECT_EQ(p.st.elemCount, 2);
    EXPECT_EQ(p.st.elemData[1][0], kKindL);
    EXPECT_EQ(p.st.elemData[2][1], 47);
    EXPECT_EQ(p.st.elemData[3][1], 100);  // the removed row, past the end
    EXPECT_EQ(p.st.noAutoFlag[2], 1);
    EXPECT_EQ(p.st.noAutoFlag[3], 0);
    EXPECT_EQ(p.st.noAutoCount, 1);
    EXPECT_EQ(p.st.selElem, 9);
    EXPECT_EQ(p.st.selPointMode, 0);
    EXPECT_EQ(p.fb.cellChar(14, 78), 'X');
    EXPECT_EQ(p.fb.cellChar(15, 60), ' ');
    EXPECT_EQ(p.fb.cellChar(15, 78), ' ');
    EXPECT_EQ(p.fb.cellChar(21, 80), '*');
    EXPECT_EQ(p.st.nodeGamma[3][2], 0);  // no arc left of the old third element
  });
  p.io.keys({kCtrlZ});
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.st.elemCount, 3);
  EXPECT_EQ(p.st.elemData[1][1], 100);
  EXPECT_EQ(p.st.noAutoFlag[3], 1);
  EXPECT_EQ(p.st.noAutoFlag[2], 0);
  EXPECT_EQ(p.fb.cellChar(15, 78), 'X');
  EXPECT_EQ(p.fb.cellChar(15, 60), 'C');
}

TEST(DesignUndo, NoArcIsDrawnForAnElementRemovedOrUndone) {
  // The only element removed, then the automatic tuning (which evaluates
  // up to the end of the range): nothing is drawn for the old element.
  Program p;
  p.io.idle(2);
  p.io.fkey(9);
  addElement(p.io, 'C', "100", 'S');
  p.io.fkey(6);
  p.io.keys({kDel});
  p.io.idle(2);
  p.io.typed("#");
  p.io.idle(300);
  p.io.check([&] {
    EXPECT_EQ(p.st.elemCount, 0);
    EXPECT_EQ(p.st.evalTo, 0);
    EXPECT_EQ(p.st.nodeGamma[1][2], 0);
  });
  // Likewise back to a design without the element by ctrl-Z.
  addElement(p.io, 'L', "0.1", 'S');
  p.io.keys({kCtrlZ});
  p.io.idle(2);
  p.io.typed("#");
  p.io.idle(300);
  p.run();
  EXPECT_EQ(p.st.elemCount, 0);
  EXPECT_EQ(p.st.nodeGamma[1][2], 0);
}

TEST(DesignUndo, PromptsTakeTheNewKeysAsTheyTakeOtherUnknownKeys) {
  Program p;
  twoElements(p.io);
  // In the value field of F8: ctrl-Z, ctrl-Y and Del are no characters of a
  // number; the edit goes on and adds its element.
  p.io.fkey(8);
  p.io.idle(2);
  p.io.typed("C");
  p.io.keys({"2", kCtrlZ, kDel, kCtrlY, "2", "\r", "S"});
  p.io.idle(2);
  p.run();
  EXPECT_EQ(p.st.elemCount, 3);
  EXPECT_EQ(p.st.elemData[3][1], 22);
  EXPECT_EQ(p.st.designHistory.redoSteps(), 0u);
}

}  // namespace
}  // namespace vtr::test
