// Grid layers: the constant-Q curves, the picture file reader, the layer
// walk with its legends, and the generated grid picture itself.
#include "chart/grid_layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../core/scratch_dir.h"
#include "app/function_keys.h"
#include "chart/coordinate_map.h"
#include "chart/xor_primitives.h"
#include "chart_fixture.h"

namespace vtr {
namespace {

using test::chartAttr;
using test::screenOf;

// Writes a picture file: header (marker, segment, offset, length) + data.
std::string writePicture(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const auto path = (test::testScratchRoot() / name).string();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<std::uint8_t> pictureBytes(std::size_t length, const std::vector<std::uint16_t>& words) {
  std::vector<std::uint8_t> b = {0xFD,
                                 0x00,
                                 0xA0,
                                 0x00,
                                 0x00,
                                 static_cast<std::uint8_t>(length & 0xFF),
                                 static_cast<std::uint8_t>(length >> 8)};
  for (auto w : words) {
    b.push_back(static_cast<std::uint8_t>(w & 0xFF));
    b.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return b;
}

TEST(QCurves, FollowTheCircleFormula) {
  ProgramState st;
  buildQCurves(st);
  // Curve 0 at c = 234: 513 - 0.729 sqrt(522^2 - 1) = 132.46.
  EXPECT_EQ(st.qCurveY[234][0], 132);
  // Every curve starts near the real axis at the left end of the chart.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(st.qCurveY[2][static_cast<std::size_t>(k)], 173, 2) << k;
  // The arc of constant Q crosses the imaginary axis at
  // Im(gamma) = sqrt(1 + 1/Q^2) - 1/Q: chart rows 102 (Q = 1), 67 (Q = 2)
  // and 32 (Q = 5).
  EXPECT_EQ(st.qCurveY[234][1], 102);
  EXPECT_EQ(st.qCurveY[234][2], 67);
  EXPECT_EQ(st.qCurveY[234][3], 32);
  EXPECT_EQ(st.qCurveY[1][0], 0);  // columns 0 and 1 are not used
}

TEST(QCurves, ToggleDrawsTheMirroredArcsAndTwiceRestores) {
  test::ChartFixture f;
  buildQCurves(f.st);
  const auto before = screenOf(f.fb);
  toggleQGrid(f.st, f.io);
  for (auto [x, y] : {std::pair{234, 133}, {234, 215}, {235, 133}, {235, 215}})
    EXPECT_EQ(f.fb.screenPixel(x, y) & 8, 8) << x << "," << y;
  // The "Q" legend at (408, 18) in colour 8.
  bool legendDrawn = false;
  for (int y = 18; y < 33; ++y)
    for (int x = 408; x < 416; ++x) legendDrawn |= chartAttr(f.fb, x, y) == 8;
  EXPECT_TRUE(legendDrawn);
  toggleQGrid(f.st, f.io);
  EXPECT_EQ(screenOf(f.fb), before);
}

TEST(QCurves, LabelsAndLegendStandAtTheirPlaces) {
  // Everything F4 draws besides the mirrored curve pixels lies in the boxes
  // of the four labels and the legend, and each of them draws something.
  test::ChartFixture f;
  buildQCurves(f.st);
  test::ChartFixture curvesOnly;
  for (int c = 2; c <= 234; ++c)
    for (std::size_t k = 0; k < 4; ++k)
      xorQuadPixels(curvesOnly.fb, c, f.st.qCurveY[static_cast<std::size_t>(c)][k]);
  toggleQGrid(f.st, f.io);
  struct Box {
    const char* name;
    int x, y, w, h;  // chart coordinates
  } boxes[] = {{".5", 240, 120, 16, 30},
               {"1", 248, 90, 16, 30},
               {"2", 248, 55, 16, 30},
               {"5", 248, 20, 16, 30},
               {"Q", 408, 18, 16, 15}};
  int inBox[5] = {};
  for (int y = 0; y < 348; ++y)
    for (int x = 0; x < 470; ++x) {
      const int extra = chartAttr(f.fb, x, y) ^ chartAttr(curvesOnly.fb, x, y);
      if (extra == 0) continue;
      EXPECT_EQ(extra, 8) << x << "," << y;
      bool placed = false;
      for (int b = 0; b < 5; ++b) {
        const Box& box = boxes[b];
        if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h) {
          ++inBox[b];
          placed = true;
          break;
        }
      }
      EXPECT_TRUE(placed) << "stray pixel " << x << "," << y;
    }
  for (int b = 0; b < 5; ++b) EXPECT_GT(inBox[b], 0) << boxes[b].name;
}

TEST(QCurves, ToggleServicesMarkedFunctionKeys) {
  // F4 is one of the two commands between whose steps another function
  // key's command runs: a mark set before it is served by it, not left for
  // the main loop.
  test::ChartFixture f;
  buildQCurves(f.st);
  test::ChartFixture ref;
  buildQCurves(ref.st);
  toggleGridLayer(ref.st, ref.fb, 0);  // an empty picture: only the "Z" legend
  toggleQGrid(ref.st, ref.io);
  f.io.enableFunctionKeys(true);
  f.io.markFunctionKey(1);
  toggleQGrid(f.st, f.io);
  EXPECT_FALSE(f.io.functionKeyMarked(1));
  EXPECT_EQ(screenOf(f.fb), screenOf(ref.fb));
}

TEST(GridPicture, LoaderFillsTheThreeLayersInOrder) {
  ProgramState st;
  std::vector<std::uint16_t> words(3 * kGridLayerWords, 1000);
  words[0] = 1005;
  words[1] = 77;
  words[kGridLayerWords] = 0xFFFF;  // -1 as a signed word
  words[2 * kGridLayerWords + 3] = 639;
  loadGridPicture(st, writePicture("ok.pic", pictureBytes(words.size() * 2, words)));
  EXPECT_EQ(st.gridPicture[0][0], 1005);
  EXPECT_EQ(st.gridPicture[1][0], 77);
  EXPECT_EQ(st.gridPicture[0][1], -1);
  EXPECT_EQ(st.gridPicture[3][2], 639);
  EXPECT_EQ(st.gridPicture[kGridLayerWords - 1][2], 1000);
}

TEST(GridPicture, MalformedFilesNeverReachPastTheTable) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int word0;  // gridPicture[0][0] afterwards (it holds 42 before)
  };
  const std::vector<std::uint16_t> two = {0x1234, 0x5678};
  std::vector<std::uint8_t> wrongMarker = pictureBytes(4, two);
  wrongMarker[0] = 0xFE;
  std::vector<std::uint8_t> longer = pictureBytes(4, std::vector<std::uint16_t>(40000, 0x0101));
  longer[5] = 0xFF;
  longer[6] = 0xFF;  // claims 65535 bytes: only the table's 64206 are taken
  const Case cases[] = {
      {"empty", {}, 42},
      {"header only, short", {0xFD, 0, 0}, 42},
      {"wrong marker", wrongMarker, 42},
      {"length beyond the data", pictureBytes(400, two), 0x1234},
      {"odd length", pictureBytes(3, two), 0x1234},
      {"length beyond the table", longer, 0x0101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramState st;
    st.gridPicture[0][0] = 42;
    st.gridPicture[1][0] = 43;
    loadGridPicture(st, writePicture("bad.pic", c.bytes));
    EXPECT_EQ(st.gridPicture[0][0], c.word0);
  }
  // Odd length: only the low byte of the second word is replaced.
  ProgramState st;
  st.gridPicture[1][0] = 0x4300;
  loadGridPicture(st, writePicture("odd.pic", pictureBytes(3, two)));
  EXPECT_EQ(st.gridPicture[1][0], 0x4378);
  // A missing file leaves the table as it was.
  ProgramState missing;
  missing.gridPicture[5][1] = 9;
  loadGridPicture(missing, "/nonexistent/vtr.pic");
  EXPECT_EQ(missing.gridPicture[5][1], 9);
  // A directory cannot be read: as missing, without an exception. An
  // endless device is read only as far as the table reaches.
  loadGridPicture(missing, ::testing::TempDir());
  loadGridPicture(missing, "/dev/zero");
  EXPECT_EQ(missing.gridPicture[5][1], 9);
}

TEST(GridLayers, WalkTogglesItsPlaneAndLegend) {
  test::ChartFixture f;
  // Layer 1: row words and columns; a later row word for the same row.
  f.st.gridPicture[0][1] = 1010;  // chart row 10 = screen row 11
  f.st.gridPicture[1][1] = 50;
  f.st.gridPicture[2][1] = 51;
  f.st.gridPicture[3][1] = 1020;
  f.st.gridPicture[4][1] = 50;
  f.st.gridPicture[5][1] = -7;     // column off the screen: skipped
  f.st.gridPicture[6][1] = 32000;  // row far below the screen
  f.st.gridPicture[7][1] = 100;
  for (int i = 8; i <= f.st.gridWords[1]; ++i) f.st.gridPicture[static_cast<std::size_t>(i)][1] = 1000;
  toggleGridLayer(f.st, f.fb, 1);
  EXPECT_EQ(f.fb.screenPixel(50, 11), 2);
  EXPECT_EQ(f.fb.screenPixel(51, 11), 2);
  EXPECT_EQ(f.fb.screenPixel(50, 21), 2);
  EXPECT_EQ(f.fb.screenPixel(100, 21), 0);
  // The "Y" legend at (398, 28) in colour 2.
  int legend = 0;
  for (int y = 28; y < 43; ++y)
    for (int x = 398; x < 406; ++x) legend += chartAttr(f.fb, x, y) == 2;
  EXPECT_GT(legend, 0);
  const auto pixels = screenOf(f.fb);
  toggleGridLayer(f.st, f.fb, 3);  // no such layer
  toggleGridLayer(f.st, f.fb, -1);
  EXPECT_EQ(screenOf(f.fb), pixels);
}

TEST(GridLayers, EmptyPictureChangesNothingInsideTheChart) {
  test::ChartFixture f;
  loadGridPicture(f.st, "/nonexistent/vtr.pic");
  const auto before = screenOf(f.fb);
  for (int k = 0; k < 3; ++k) toggleGridLayer(f.st, f.fb, k);
  // Only the legends changed; the zero words of an empty picture address
  // screen pixel (0, 0), which is the frame, not the chart.
  for (int y = 0; y < 348; ++y)
    for (int x = 0; x < 470; ++x) {
      const bool legendArea = x >= 398 && x < 424 && y >= 18 && y < 43;
      if (legendArea) continue;
      ASSERT_EQ(chartAttr(f.fb, x, y), before[static_cast<std::size_t>((y + 1) * 640 + x + 1)]);
    }
}

// --- the generated grid picture ---

std::string generatedPicture() { return std::string(VTR_BINARY_DIR) + "/run/vtr.pic"; }

// The chart pixels a layer toggles, each once; fails on a pixel listed twice.
std::set<std::pair<int, int>> layerPixels(const ProgramState& st, int k, int& contentWords) {
  std::set<std::pair<int, int>> pixels;
  int row = 0;
  contentWords = 0;
  for (int i = 0; i <= st.gridWords[static_cast<std::size_t>(k)]; ++i) {
    const int w = st.gridPicture[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
    if (w >= 1000) {
      row = w - 1000 + 1;
      continue;
    }
    contentWords = i + 1;
    const bool fresh = pixels.insert({w - 1, row - 1}).second;  // chart coordinates
    EXPECT_TRUE(fresh) << "layer " << k << " lists chart pixel (" << w - 1 << ", " << row - 1 << ") twice";
  }
  return pixels;
}

// True when some point of the pixel's square lies on or inside |gamma| = 1.
bool touchesUnitCircle(int x, int y) {
  const double nx = std::clamp(234.0, x - 0.5, x + 0.5);
  const double ny = std::clamp(173.0, y - 0.5, y + 0.5);
  const Complex g = chartToGamma(nx, ny);
  return g.re * g.re + g.im * g.im <= 1 + 1e-12;
}

TEST(GeneratedGridPicture, HasTheFileFormat) {
  std::ifstream in(generatedPicture(), std::ios::binary);
  ASSERT_TRUE(in) << "build the grid_picture target first: " << generatedPicture();
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 7u + 64206u);
  EXPECT_EQ(bytes[0], 0xFD);
  EXPECT_EQ(bytes[5] | (bytes[6] << 8), 64206);
  // After each layer's last used word only row words follow, so a walk
  // further than gridWords would still toggle nothing more.
  ProgramState st;
  loadGridPicture(st, generatedPicture());
  for (int k = 0; k < 3; ++k)
    for (int i = st.gridWords[static_cast<std::size_t>(k)] + 1; i < kGridLayerWords; ++i)
      ASSERT_GE(st.gridPicture[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], 1000)
          << k << " " << i;
}

TEST(GeneratedGridPicture, LayersStayInsideTheCircleWithEveryPixelOnce) {
  ProgramState st;
  ASSERT_TRUE(std::filesystem::exists(generatedPicture())) << generatedPicture();
  loadGridPicture(st, generatedPicture());
  std::set<std::pair<int, int>> layers[3];
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    int used = 0;
    layers[k] = layerPixels(st, k, used);
    EXPECT_GT(layers[k].size(), 3000u);
    EXPECT_LE(used, st.gridWords[static_cast<std::size_t>(k)] + 1);
    for (auto [x, y] : layers[k]) {
      ASSERT_TRUE(x >= 0 && x <= 469 && y >= 0 && y <= 347) << x << "," << y;
      ASSERT_TRUE(touchesUnitCircle(x, y)) << x << "," << y;
    }
  }
  // The admittance grid is the impedance grid mirrored about the imaginary axis.
  std::set<std::pair<int, int>> mirrored;
  for (auto [x, y] : layers[0]) mirrored.insert({468 - x, y});
  EXPECT_EQ(mirrored, layers[1]);
  // Landmarks: the rim and the real axis in layer 0, the centre in layer 2.
  for (int x = 2; x <= 466; ++x) EXPECT_TRUE(layers[0].count({x, 173})) << x;
  EXPECT_TRUE(layers[0].count({234, 1}));
  EXPECT_TRUE(layers[0].count({234, 345}));
  EXPECT_TRUE(layers[2].count({234, 173}));
}

TEST(GeneratedGridPicture, CurvesAreUnbroken) {
  // Every pixel of a layer has a neighbour in the same layer (no stray
  // dots), and the rim is one 8-connected ring.
  ProgramState st;
  loadGridPicture(st, generatedPicture());
  for (int k = 0; k < 3; ++k) {
    int used = 0;
    const auto px = layerPixels(st, k, used);
    for (auto [x, y] : px) {
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && px.count({x + dx, y + dy});
      EXPECT_GE(neighbours, 1) << "layer " << k << " pixel " << x << "," << y;
    }
  }
}

TEST(GridLayers, GeneratedLayersToggleTwiceOverATrace) {
  test::ChartFixture f;
  loadGridPicture(f.st, generatedPicture());
  buildQCurves(f.st);
  toggleGridLayer(f.st, f.fb, 0);
  // A trace pixel over a layer-0 grid pixel (the real axis) is 15 ^ 1 = 14;
  // with the grid switched off it is 15.
  ASSERT_EQ(chartAttr(f.fb, 300, 173), 1);
  xorPixel(f.fb, 300, 173, 15);
  EXPECT_EQ(chartAttr(f.fb, 300, 173), 14);
  toggleGridLayer(f.st, f.fb, 0);
  EXPECT_EQ(chartAttr(f.fb, 300, 173), 15);
  toggleGridLayer(f.st, f.fb, 0);
  // Each of F1..F4 twice leaves the screen as it was.
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto before = screenOf(f.fb);
    auto toggle = [&] {
      if (k < 3) {
        toggleGridLayer(f.st, f.fb, k);
      } else {
        toggleQGrid(f.st, f.io);
      }
    };
    toggle();
    EXPECT_NE(screenOf(f.fb), before);
    toggle();
    EXPECT_EQ(screenOf(f.fb), before);
  }
}

TEST(GridLayers, OnlyTheLayerTurnedOnRemains) {
  // F1, F2, F1 from a blank chart: only layer 1 and its legend remain.
  test::ChartFixture f;
  loadGridPicture(f.st, generatedPicture());
  test::ChartFixture ref;
  loadGridPicture(ref.st, generatedPicture());
  toggleGridLayer(f.st, f.fb, 0);
  toggleGridLayer(f.st, f.fb, 1);
  toggleGridLayer(f.st, f.fb, 0);
  toggleGridLayer(ref.st, ref.fb, 1);
  const auto shown = screenOf(f.fb);
  EXPECT_EQ(shown, screenOf(ref.fb));
  // Nothing of plane 0 is left anywhere (the frame is colour 14, plane 0 clear).
  int plane0 = 0;
  for (auto a : shown) plane0 += a & 1;
  EXPECT_EQ(plane0, 0);
}

}  // namespace
}  // namespace vtr
