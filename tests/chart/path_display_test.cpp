// Path display: arc points kept for their erase, the end marker, circles,
// marks, the marked-point list and the points-per-arc entry.
#include "chart/path_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "chart/coordinate_map.h"
#include "chart/xor_primitives.h"
#include "chart_fixture.h"
#include "editing/path_redraw.h"
#include "state/message_table.h"

namespace vtr {
namespace {

using test::chartAttr;
using test::screenOf;

TEST(ArcPoints, KeptUnroundedAndErasedWithTheDrawnCount) {
  test::ChartFixture f;
  const auto before = screenOf(f.fb);
  for (int i = 1; i <= 20; ++i) plotArcPoint(f.st, f.fb, 2, i, 100 + i * 2.5, 50.5 + i);
  EXPECT_DOUBLE_EQ(f.st.arcPixels[2][2], 102.5);  // point 1, x
  EXPECT_DOUBLE_EQ(f.st.arcPixels[3][2], 51.5);   // point 1, y
  EXPECT_DOUBLE_EQ(f.st.arcPixels[41][2], 70.5);  // point 20, y
  EXPECT_EQ(chartAttr(f.fb, 102, 52), 15);        // 102.5 -> 102, 51.5 -> 52 (ties to even)
  f.st.ptsPerArcDrawn = 20;
  f.st.ptsPerArcNew = 7;
  f.st.evalTo = 3;
  eraseElementArc(f.st, f.fb, 2);
  EXPECT_EQ(screenOf(f.fb), before);
  EXPECT_EQ(f.st.ptsPerArcDrawn, 20);  // element 2 is not the last of the range
  // Erasing the last element of the range adopts the new count.
  f.st.evalTo = 2;
  for (int i = 1; i <= 20; ++i) plotArcPoint(f.st, f.fb, 2, i, 100 + i * 2.5, 50.5 + i);
  eraseElementArc(f.st, f.fb, 2);
  EXPECT_EQ(screenOf(f.fb), before);
  EXPECT_EQ(f.st.ptsPerArcDrawn, 7);
}

TEST(ArcPoints, IndicesOutsideTheTableAndAbsurdPointsAreHarmless) {
  test::ChartFixture f;
  const auto before = screenOf(f.fb);
  const auto table = f.st.arcPixels;
  plotArcPoint(f.st, f.fb, 11, 1, 100, 100);
  plotArcPoint(f.st, f.fb, -1, 1, 100, 100);
  plotArcPoint(f.st, f.fb, 1, 0, 100, 100);
  plotArcPoint(f.st, f.fb, 1, 105, 100, 100);
  EXPECT_EQ(screenOf(f.fb), before);
  EXPECT_EQ(f.st.arcPixels, table);
  // A point far off the chart (or not a number) is kept but not drawn, so
  // its erase is not drawn either.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  plotArcPoint(f.st, f.fb, 1, 1, 1e30, -1e30);
  plotArcPoint(f.st, f.fb, 1, 2, nan, 10);
  plotArcPoint(f.st, f.fb, 1, 3, 2320, 1893);
  EXPECT_EQ(screenOf(f.fb), before);
  f.st.ptsPerArcDrawn = 3;
  eraseElementArc(f.st, f.fb, 1);
  eraseElementArc(f.st, f.fb, 42);
  EXPECT_EQ(screenOf(f.fb), before);
}

TEST(EndMarker, FourDiagonalNeighboursTwiceRestore) {
  test::ChartFixture f;
  const auto before = screenOf(f.fb);
  f.st.endPixX = 200.4;
  f.st.endPixY = 100.6;
  toggleEndMarker(f.st, f.fb);
  for (auto [x, y] : {std::pair{199, 100}, {201, 102}, {199, 102}, {201, 100}})
    EXPECT_EQ(chartAttr(f.fb, x, y), 14);
  EXPECT_EQ(chartAttr(f.fb, 200, 101), 0);
  toggleEndMarker(f.st, f.fb);
  EXPECT_EQ(screenOf(f.fb), before);
}

// Reading point helper.
void readAt(ProgramState& st, double re, double im) {
  st.gammaRe = re;
  st.gammaIm = im;
}

TEST(Circles, RadiusSetsThePointCount) {
  struct Case {
    double radius, points;
  } cases[] = {{0.1, 90}, {1, 900}, {0.5, 450}, {0.0011, 0}, {1.0 / 900 * 0.999, 0}, {0.0012, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    test::ChartFixture f;
    readAt(f.st, 0, 0);
    startOrFinishCircle(f.st, f.fb);
    EXPECT_EQ(f.st.circleState, 1);
    readAt(f.st, 0, c.radius);
    startOrFinishCircle(f.st, f.fb);
    EXPECT_EQ(f.st.circleState, 0);
    EXPECT_EQ(f.st.circPoints, c.points);
  }
}

TEST(Circles, DrawnAroundTheCentreAndToggledByLowerT) {
  test::ChartFixture f;
  const auto blank = screenOf(f.fb);
  readAt(f.st, 0, 0);
  startOrFinishCircle(f.st, f.fb);
  EXPECT_EQ(chartAttr(f.fb, 234, 173), 2);  // the centre mark
  const auto withCentre = screenOf(f.fb);
  readAt(f.st, 0.1, 0);
  startOrFinishCircle(f.st, f.fb);
  EXPECT_EQ(f.st.circPoints, 90);
  // Points k = 90, 45 and 18 of 90: at 0, 180 and 72 degrees.
  const double a72 = 72 * 3.1415927 / 180;
  for (auto [re, im] : {std::pair{0.1, 0.0}, {-0.1, 0.0}, {0.1 * std::cos(a72), 0.1 * std::sin(a72)}}) {
    const ChartPoint p = gammaToChart(re, im);
    EXPECT_EQ(chartAttr(f.fb, static_cast<int>(std::nearbyint(p.x)), static_cast<int>(std::nearbyint(p.y))),
              2)
        << re << "," << im;
  }
  EXPECT_LE(test::differingPixels(screenOf(f.fb), withCentre), 90);
  toggleLastCircle(f.st, f.fb);  // removes the circle, keeps the centre mark
  EXPECT_EQ(screenOf(f.fb), withCentre);
  toggleLastCircle(f.st, f.fb);
  toggleLastCircle(f.st, f.fb);
  EXPECT_EQ(screenOf(f.fb), withCentre);
  EXPECT_EQ(f.st.circleState, 0);
  EXPECT_NE(withCentre, blank);
}

TEST(Circles, TwiceAtTheSamePointRemovesTheCentreMark) {
  test::ChartFixture f;
  // A first circle of radius 0.1 around the centre, then removed.
  readAt(f.st, 0, 0);
  startOrFinishCircle(f.st, f.fb);
  readAt(f.st, 0.1, 0);
  startOrFinishCircle(f.st, f.fb);
  toggleLastCircle(f.st, f.fb);
  const auto before = screenOf(f.fb);
  // T, T at (0.3, 0.2): the mark appears and goes; no circle.
  readAt(f.st, 0.3, 0.2);
  startOrFinishCircle(f.st, f.fb);
  EXPECT_NE(screenOf(f.fb), before);
  startOrFinishCircle(f.st, f.fb);
  EXPECT_EQ(screenOf(f.fb), before);
  EXPECT_EQ(f.st.circleState, 0);
  EXPECT_EQ(f.st.circPoints, 90);
  // t now draws the previous radius around the new centre.
  toggleLastCircle(f.st, f.fb);
  const ChartPoint p = gammaToChart(0.4, 0.2);
  EXPECT_EQ(chartAttr(f.fb, static_cast<int>(std::nearbyint(p.x)), static_cast<int>(std::nearbyint(p.y))), 2);
  EXPECT_EQ(chartAttr(f.fb, 304, 139), 0);  // (0.3, 0.2) itself carries no mark
}

TEST(Circles, NoCircleYetAndAbsurdRadiiAreHarmless) {
  test::ChartFixture f;
  const auto before = screenOf(f.fb);
  toggleLastCircle(f.st, f.fb);  // circPoints = 0
  EXPECT_EQ(screenOf(f.fb), before);
  // A reading point far outside the chart: the count is bounded and the
  // points off the chart are not drawn.
  readAt(f.st, 0, 0);
  startOrFinishCircle(f.st, f.fb);
  readAt(f.st, 1e12, 0);
  startOrFinishCircle(f.st, f.fb);
  EXPECT_LE(f.st.circPoints, 1000000);
}

TEST(Circles, RadiusThatCannotBeFormedKeepsThePreviousOne) {
  // A circle of radius 0.1, removed again; then a new centre and a second
  // press at a point that is not a number: the radius is not taken, and the
  // circle is drawn with the previous radius around the new centre.
  test::ChartFixture f;
  readAt(f.st, 0, 0);
  startOrFinishCircle(f.st, f.fb);
  readAt(f.st, 0.1, 0);
  startOrFinishCircle(f.st, f.fb);
  toggleLastCircle(f.st, f.fb);
  readAt(f.st, 0.3, 0.2);
  startOrFinishCircle(f.st, f.fb);
  readAt(f.st, std::numeric_limits<double>::quiet_NaN(), 0);
  startOrFinishCircle(f.st, f.fb);
  EXPECT_EQ(f.st.circleState, 0);
  EXPECT_DOUBLE_EQ(f.st.circRadius, 0.1);
  EXPECT_EQ(f.st.circPoints, 90);
  const ChartPoint p = gammaToChart(0.4, 0.2);
  EXPECT_EQ(chartAttr(f.fb, static_cast<int>(std::nearbyint(p.x)), static_cast<int>(std::nearbyint(p.y))), 2);
  // t removes exactly that circle: only the two centre marks are left.
  toggleLastCircle(f.st, f.fb);
  EXPECT_EQ(chartAttr(f.fb, static_cast<int>(std::nearbyint(p.x)), static_cast<int>(std::nearbyint(p.y))), 0);
  int marks = 0;
  for (int y = 0; y < 348; ++y)
    for (int x = 0; x < 470; ++x) marks += chartAttr(f.fb, x, y) == 2;
  EXPECT_EQ(marks, 2);
}

TEST(Marks, YBeforeAnyMovementMarksTheCorner) {
  test::ChartFixture f;
  markCurrentPoint(f.st, f.fb);
  EXPECT_EQ(chartAttr(f.fb, 0, 0), 10);
  markCurrentPoint(f.st, f.fb);
  EXPECT_EQ(chartAttr(f.fb, 0, 0), 0);
}

TEST(Marks, MarkedPointsTwiceRestore) {
  test::ChartFixture f;
  f.fb.setPixel(50, 60, 3);
  const auto before = screenOf(f.fb);
  const int16 points[][2] = {{50, 60}, {51, 60}, {400, 300}, {-5, 400}, {639, 0}};
  for (std::size_t k = 0; k < 5; ++k) {
    f.st.markList[k][0] = points[k][0];
    f.st.markList[k][1] = points[k][1];
  }
  f.st.markCount = 5;
  toggleMarkedPoints(f.st, f.fb);
  EXPECT_EQ(chartAttr(f.fb, 50, 60), 3 ^ 10);
  EXPECT_EQ(chartAttr(f.fb, 400, 300), 10);
  toggleMarkedPoints(f.st, f.fb);
  EXPECT_EQ(screenOf(f.fb), before);
  EXPECT_EQ(f.st.markCount, 5);
  f.st.markCount = 1e9;  // more than the list holds: the list's rows only
  toggleMarkedPoints(f.st, f.fb);
  toggleMarkedPoints(f.st, f.fb);
  EXPECT_EQ(screenOf(f.fb), before);
}

// --- points per arc (ctrl-P) and the whole-path redraw ---

std::string cellsOf(const Framebuffer& fb, int row, int col, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(fb.cellChar(row, col + i));
  return s;
}

// A start point and one series inductor, evaluated with `points` per arc.
void buildPath(test::ChartFixture& f, double points) {
  f.st.z0Ohm = 50;
  f.st.f0Mhz = 10;
  f.st.zsMode = 0;
  f.st.nodeGamma[0][0] = -0.4;
  f.st.nodeGamma[0][1] = -0.3;
  f.st.nodeGamma[0][2] = 1;
  f.st.elemCount = 1;
  f.st.elemData[1][0] = kKindL;
  f.st.elemData[1][1] = 1;
  f.st.elemData[1][2] = kConnSeries;
  f.st.ptsPerArcSet = f.st.ptsPerArcNew = f.st.ptsPerArcDrawn = points;
  redrawPath(f.st, f.io);
}

int lit(const std::vector<std::uint8_t>& s) {
  int n = 0;
  for (std::size_t y = 1; y <= 348; ++y)
    for (std::size_t x = 1; x <= 470; ++x) n += s[y * 640 + x] != 0;
  return n;
}

TEST(PointsPerArc, EntryTable) {
  struct Case {
    const char* keys;
    double expected;
  } cases[] = {
      {"0\r", 20},                                       // 0 keeps the setting
      {"100\r", 100},  {"150\r30\r", 30},                // out of range: asked again
      {"-3\r0\r", 20}, {"0.5\r1\r", 1},   {"2.5\r", 2},  // fractions round to whole points, ties to even
      {"7.6\r", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    test::ChartFixture f;
    f.st.messages.msgPointsPerArc = "  Points per arc   ";
    f.fb.resetViewport();
    f.fb.printText(22, 61, "status", 15);
    f.fb.setViewport(1, 1, 470, 348);
    const auto before = screenOf(f.fb);
    f.io.queueKeys(c.keys);
    setPointsPerArc(f.st, f.io);
    EXPECT_EQ(f.st.ptsPerArcSet, c.expected);
    EXPECT_EQ(f.st.ptsPerArcNew, c.expected);
    EXPECT_EQ(f.st.ptsPerArcDrawn, c.expected);  // no elements: taken at once
    EXPECT_TRUE(f.io.inputExhausted());
    // The prompt area is put back as it was, and the chart viewport set.
    EXPECT_EQ(screenOf(f.fb), before);
    EXPECT_EQ(f.fb.viewportX0(), 1);
  }
}

TEST(PointsPerArc, PromptIsPrintedAgainAfterAnEntryOutOfRange) {
  // The prompt in both languages; 150 is refused and the prompt comes back
  // with an empty field (the run ends while the field waits).
  for (const char* lang : {"E", "I"}) {
    SCOPED_TRACE(lang);
    test::ChartFixture f;
    fillMessages(f.st.messages, lang);
    f.fb.resetViewport();
    f.fb.printText(22, 60, std::string(21, 'x'), 15);
    f.fb.printText(23, 60, std::string(21, 'x'), 15);
    f.fb.setViewport(1, 1, 470, 348);
    f.io.queueKeys("150\r");
    EXPECT_THROW(setPointsPerArc(f.st, f.io), ScriptEnded);
    const std::string message = std::string(lang) == "E" ? "  Points per arc   " : "Impostazione di Ppa";
    EXPECT_EQ(cellsOf(f.fb, 22, 60, 21), message + "  ");
    EXPECT_EQ(cellsOf(f.fb, 23, 60, 2), "P=");
    EXPECT_EQ(f.fb.cellChar(23, 62), 254);  // the field's cursor glyph
    EXPECT_EQ(cellsOf(f.fb, 23, 63, 18), std::string(18, ' '));
    EXPECT_EQ(f.st.ptsPerArcSet, 20);  // nothing taken yet
  }
}

TEST(PointsPerArc, NewCountReplacesTheOldArcsCompletely) {
  test::ChartFixture f;
  buildPath(f, 20);
  ASSERT_EQ(f.st.nodeGamma[1][2], 1);
  const auto with20 = screenOf(f.fb);
  f.io.queueKeys("100\r");
  setPointsPerArc(f.st, f.io);
  EXPECT_EQ(f.st.ptsPerArcDrawn, 100);
  // The same picture as a path drawn with 100 points from the start.
  test::ChartFixture ref;
  buildPath(ref, 100);
  EXPECT_EQ(screenOf(f.fb), screenOf(ref.fb));
  EXPECT_GT(lit(screenOf(f.fb)), lit(with20));
}

TEST(PointsPerArc, ZeroKeepsTheSettingButRedraws) {
  test::ChartFixture f;
  buildPath(f, 20);
  const auto drawn = screenOf(f.fb);
  f.st.gammaRe = 0.7;  // the redraw reads out the start point again
  f.io.queueKeys("0\r");
  setPointsPerArc(f.st, f.io);
  EXPECT_EQ(f.st.ptsPerArcSet, 20);
  EXPECT_EQ(f.st.gammaRe, -0.4);
  EXPECT_EQ(f.st.gammaIm, -0.3);
  EXPECT_EQ(screenOf(f.fb), drawn);
}

TEST(RedrawPath, ReadsOutTheStartPoint) {
  test::ChartFixture f;
  f.st.z0Ohm = 50;
  f.st.nodeGamma[0][0] = 0.2;
  f.st.nodeGamma[0][1] = 0.1;
  f.st.selElem = 4;
  redrawPath(f.st, f.fb);
  EXPECT_EQ(f.st.gammaRe, 0.2);
  EXPECT_EQ(f.st.gammaIm, 0.1);
  EXPECT_EQ(f.st.selElem, 9);
  EXPECT_NEAR(f.st.pointQuantities.r, 50 * (1 - 0.05) / (0.64 + 0.01), 1e-9);
}

}  // namespace
}  // namespace vtr
