// The mappings and the exclusive-or primitives: rounding to pixels, no
// clipping for the direct toggles, refused sprite placements, and every
// primitive undone by applying it again.
#include "chart/xor_primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "chart/coordinate_map.h"
#include "chart_fixture.h"

namespace vtr {
namespace {

using test::chartAttr;
using test::screenOf;

TEST(CoordinateMap, MapsBothWays) {
  const ChartPoint p = gammaToChart(0.5, -0.5);
  EXPECT_DOUBLE_EQ(p.x, 350);
  EXPECT_DOUBLE_EQ(p.y, 259);
  const ChartPoint rim = gammaToChart(-1, 1);
  EXPECT_DOUBLE_EQ(rim.x, 2);
  EXPECT_DOUBLE_EQ(rim.y, 1);
  const Complex g = chartToGamma(350, 259);
  EXPECT_DOUBLE_EQ(g.re, 0.5);
  EXPECT_DOUBLE_EQ(g.im, -0.5);
}

TEST(CoordinateMap, PixelsRoundHalfToEven) {
  struct Case {
    double x, y;
    int px, py;
  } cases[] = {{2.5, 10.5, 2, 10}, {3.5, 11.5, 4, 12}, {100.49, 7.51, 100, 8}, {-0.5, -1.5, 0, -2}};
  for (const auto& c : cases) {
    const auto p = chartPixel(c.x, c.y);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, c.px);
    EXPECT_EQ(p->y, c.py);
  }
  EXPECT_FALSE(chartPixel(std::numeric_limits<double>::quiet_NaN(), 0));
  EXPECT_FALSE(chartPixel(0, std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(chartPixel(1e300, 0));
}

TEST(XorPrimitives, PixelTogglesTheRoundedPixelWithoutClipping) {
  test::ChartFixture f;
  xorPixel(f.fb, 349.5, 259.4, 15);  // rounds to (350, 259)
  EXPECT_EQ(chartAttr(f.fb, 350, 259), 15);
  // Chart (-1, -1) is the frame corner, outside the chart viewport: a
  // direct toggle still reaches it (frame colour 14 xor 15 = 1).
  xorPixel(f.fb, -1, -1, 15);
  EXPECT_EQ(f.fb.screenPixel(0, 0), 1);
}

TEST(XorPrimitives, BoxMarkerIsTheOutlineOfThreeByThree) {
  test::ChartFixture f;
  xorBoxMarker(f.fb, 100, 50);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      EXPECT_EQ(chartAttr(f.fb, 100 + dx, 50 + dy), (dx == 0 && dy == 0) ? 0 : 12) << dx << "," << dy;
  // Drawn the same way as the boxMarker image placed at (x - 1, y - 1).
  const auto drawn = screenOf(f.fb);
  xorBoxMarker(f.fb, 100, 50);
  placeSprite(f.fb, f.st.boxMarker, 99, 49);
  EXPECT_EQ(screenOf(f.fb), drawn);
}

TEST(XorPrimitives, QuadPixelsMirrorIntoFourQuadrants) {
  test::ChartFixture f;
  xorQuadPixels(f.fb, 234, 132);
  for (auto [x, y] : {std::pair{234, 133}, {234, 215}, {235, 133}, {235, 215}})
    EXPECT_EQ(f.fb.screenPixel(x, y), 8) << x << "," << y;
}

TEST(XorPrimitives, SpritePlacementOutsideTheChartIsRefused) {
  test::ChartFixture f;
  const auto before = screenOf(f.fb);
  placeSprite(f.fb, f.st.legendZ, 460, 18);  // 16 wide: would reach x = 475
  placeSprite(f.fb, f.st.dotGreen, -1, 10);
  placeSprite(f.fb, f.st.dotGreen, 10, 348);
  placeSprite(f.fb, f.st.dotGreen, std::numeric_limits<double>::quiet_NaN(), 10);
  placeSprite(f.fb, SavedRect{}, 10, 10);
  EXPECT_EQ(screenOf(f.fb), before);
  placeSprite(f.fb, f.st.dotGreen, 469, 347);  // the last chart pixel
  EXPECT_EQ(chartAttr(f.fb, 469, 347), 2);
}

TEST(XorPrimitives, OffScreenAndAbsurdPointsAreSkipped) {
  test::ChartFixture f;
  const auto before = screenOf(f.fb);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (auto [x, y] : {std::pair{-2.0, 10.0},
                      {639.0, 10.0},
                      {10.0, 349.0},
                      {nan, 1.0},
                      {1.0, -inf},
                      {1e18, -1e18},
                      {-2320.0, 1893.0}}) {
    xorPixel(f.fb, x, y, 15);
    xorBoxMarker(f.fb, x, y);
  }
  xorQuadPixels(f.fb, 700, -5);  // all four mirror points off the screen
  EXPECT_EQ(screenOf(f.fb), before);
}

TEST(XorPrimitives, EveryPrimitiveTwiceRestoresTheScreen) {
  test::ChartFixture f;
  // Something to draw over: a filled block in several colours.
  for (int y = 40; y < 80; ++y)
    for (int x = 90; x < 130; ++x) f.fb.setPixel(x, y, (x + y) % 16);
  const std::pair<const char*, std::function<void()>> ops[] = {
      {"xorPixel", [&] { xorPixel(f.fb, 100.5, 60.2, 15); }},
      {"xorBoxMarker", [&] { xorBoxMarker(f.fb, 101, 61); }},
      {"xorQuadPixels", [&] { xorQuadPixels(f.fb, 100, 60); }},
      {"legend", [&] { placeSprite(f.fb, f.st.legendR, 95, 45); }},
      {"label", [&] { placeSprite(f.fb, f.st.labelQ05, 100, 50); }},
      {"dot", [&] { placeSprite(f.fb, f.st.dotYellow, 110, 70); }},
  };
  for (const auto& [name, op] : ops) {
    SCOPED_TRACE(name);
    const auto before = screenOf(f.fb);
    op();
    EXPECT_NE(screenOf(f.fb), before);
    op();
    EXPECT_EQ(screenOf(f.fb), before);
  }
}

}  // namespace
}  // namespace vtr
