// The cursor: one-pixel steps inside the box of the unit circle, mouse
// motion applied step by step, and the cursor part of a main-loop pass.
#include "chart/cursor.h"
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "chart/coordinate_map.h"
#include "chart/xor_primitives.h"
#include "chart_fixture.h"
#include "editing/cursor_point.h"

namespace vtr {
namespace {

using test::chartAttr;
using test::screenOf;

const std::string kUp{'\0', 72}, kDown{'\0', 80}, kLeft{'\0', 75}, kRight{'\0', 77};

TEST(Cursor, StepsStayInsideTheBoxAndAlwaysSetTheMark) {
  struct Case {
    const char* name;
    void (*step)(ProgramState&, Framebuffer&);
    double x, y, endX, endY;
  } cases[] = {
      {"up at the top", cursorUp, 100, 1, 100, 1},
      {"up", cursorUp, 100, 2, 100, 1},
      {"down at the bottom", cursorDown, 100, 345, 100, 345},
      {"down", cursorDown, 100, 344, 100, 345},
      {"left at the edge", cursorLeft, 2, 50, 2, 50},
      {"left", cursorLeft, 3, 50, 2, 50},
      {"right at the edge", cursorRight, 466, 50, 466, 50},
      {"right", cursorRight, 465, 50, 466, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ChartFixture f;
    f.st.cursorX = c.x;
    f.st.cursorY = c.y;
    xorPixel(f.fb, c.x, c.y, 15);
    c.step(f.st, f.fb);
    EXPECT_EQ(f.st.cursorX, c.endX);
    EXPECT_EQ(f.st.cursorY, c.endY);
    EXPECT_EQ(f.st.markX, c.endX);
    EXPECT_EQ(f.st.markY, c.endY);
    // Exactly one inverted pixel, at the cursor.
    EXPECT_EQ(chartAttr(f.fb, static_cast<int>(c.endX), static_cast<int>(c.endY)), 15);
    int lit = 0;
    for (auto a : screenOf(f.fb)) lit += a == 15;
    EXPECT_EQ(lit, 1);
  }
}

TEST(Cursor, MovesLeaveNoTrace) {
  test::ChartFixture f;
  for (int y = 150; y < 200; ++y)
    for (int x = 200; x < 260; ++x) f.fb.setPixel(x, y, (x * 7 + y) % 16);
  const auto background = screenOf(f.fb);
  xorPixel(f.fb, f.st.cursorX, f.st.cursorY, 15);
  void (*steps[])(ProgramState&, Framebuffer&) = {cursorUp, cursorRight, cursorDown, cursorLeft};
  for (int i = 0; i < 200; ++i) steps[(i * 7 + i / 3) % 4](f.st, f.fb);
  // Remove the cursor where it now stands: the background is intact.
  xorPixel(f.fb, f.st.cursorX, f.st.cursorY, 15);
  EXPECT_EQ(screenOf(f.fb), background);
}

// Runs main-loop passes until the queued input is used up.
void passesUntilEnd(test::ChartFixture& f) {
  try {
    for (;;) runMainLoopPass(f.st, f.io);
  } catch (const ScriptEnded&) {}
}

TEST(Cursor, MouseDragSlidesAlongTheEdge) {
  test::ChartFixture f;
  drawInitialCursor(f.st, f.fb);
  f.io.queueMouse(-300, 0, 1);
  f.io.queueIdle(1);
  passesUntilEnd(f);
  EXPECT_EQ(f.st.cursorX, 2);
  EXPECT_EQ(f.st.cursorY, 173);
  EXPECT_EQ(f.st.cursorMoved, 1);
  // Diagonal: dy is negated (the driver counts downwards), 200 up from 173 stops at 1.
  f.io.queueMouse(5, -200, 1);
  f.io.queueIdle(1);
  passesUntilEnd(f);
  EXPECT_EQ(f.st.cursorX, 7);
  EXPECT_EQ(f.st.cursorY, 1);
  EXPECT_EQ(chartAttr(f.fb, 7, 1), 15);
}

TEST(Cursor, MotionWithoutTheLeftButtonIsLost) {
  test::ChartFixture f;
  f.io.queueMouse(40, 40, 0);
  f.io.queueIdle(1);
  f.io.queueMouse(0, 0, 1);  // button pressed afterwards: the old motion is gone
  f.io.queueIdle(1);
  passesUntilEnd(f);
  EXPECT_EQ(f.st.cursorX, 234);
  EXPECT_EQ(f.st.cursorY, 173);
  EXPECT_EQ(f.st.cursorMoved, 0);
}

TEST(Cursor, ReadOutOnceMovementStops) {
  test::ChartFixture f;
  f.st.z0Ohm = 50;
  f.io.queueRepeat(kRight, 5);  // auto-repeat: no empty pass between the keys
  f.io.queueIdle(1);
  // Passes before the keys find nothing; then five steps and one read-out.
  f.st.gammaRe = 0.9;
  passesUntilEnd(f);
  EXPECT_EQ(f.st.cursorX, 239);
  EXPECT_EQ(f.st.cursorMoved, 0);
  EXPECT_DOUBLE_EQ(f.st.gammaRe, 5.0 / 232);
  EXPECT_NEAR(f.st.pointQuantities.r, 50 * (1 + 5.0 / 232) / (1 - 5.0 / 232), 1e-9);
}

TEST(Cursor, RightButtonSetsTheStartPointAtTheCursor) {
  test::ChartFixture f;
  f.st.z0Ohm = 50;
  f.st.cursorX = 350;
  f.st.cursorY = 259;
  f.io.queueMouse(0, 0, 2);
  f.io.queueIdle(1);
  passesUntilEnd(f);
  EXPECT_EQ(f.st.nodeGamma[0][2], 1);
  EXPECT_DOUBLE_EQ(f.st.nodeGamma[0][0], 0.5);
  EXPECT_DOUBLE_EQ(f.st.nodeGamma[0][1], -0.5);
}

TEST(Cursor, InitialCursorIsDrawnAndReadOut) {
  test::ChartFixture f;
  f.st.z0Ohm = 75;
  drawInitialCursor(f.st, f.fb);
  EXPECT_EQ(chartAttr(f.fb, 234, 173), 15);
  EXPECT_EQ(f.st.gammaRe, 0);
  EXPECT_EQ(f.st.gammaIm, 0);
  EXPECT_EQ(f.st.pointQuantities.r, 75);
}

}  // namespace
}  // namespace vtr
