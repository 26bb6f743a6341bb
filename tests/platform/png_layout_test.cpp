#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../core/scratch_dir.h"
#include "platform/png/png_writer.h"

namespace vtr {
namespace {

// RGB of image pixel (x, y) of a layout's bytes.
std::vector<int> at(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
  const auto i = static_cast<std::size_t>((y * width + x) * 3);
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

const std::vector<int> kBlack{0, 0, 0}, kWhite{255, 255, 255};

TEST(PngLayout, EnlargingRepeatsEachScreenPixel) {
  Framebuffer fb;
  fb.setPixel(0, 0, 15);
  fb.setPixel(639, 349, 15);
  fb.setPixel(100, 7, 15);
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgb = layoutRgb(fb, PngLayout{0, 0, 640, 350, 640, 480}, w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  ASSERT_EQ(rgb.size(), 640u * 480u * 3u);
  EXPECT_EQ(at(rgb, w, 0, 0), kWhite);
  EXPECT_EQ(at(rgb, w, 639, 479), kWhite);
  // Screen row 7 covers image rows 10 (7 * 480/350 = 9.6 .. 10.97): one row
  // of 350 becomes one or two rows, never a blend.
  int rows = 0;
  for (int y = 0; y < h; ++y) {
    const std::vector<int> c = at(rgb, w, 100, y);
    EXPECT_TRUE(c == kWhite || c == kBlack);
    rows += c == kWhite && y > 2 && y < 470;
  }
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(at(rgb, w, 100, 10), kWhite);

  // Twice the size: every pixel a 2 x 2 block.
  const std::vector<std::uint8_t> big = layoutRgb(fb, PngLayout{0, 0, 640, 350, 1280, 700}, w, h);
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(at(big, w, 200 + dx, 14 + dy), kWhite);
  EXPECT_EQ(at(big, w, 202, 14), kBlack);
}

TEST(PngLayout, CropAndShrinkAverageTheCoveredPixels) {
  Framebuffer fb;
  // A 4 x 4 square at (10, 20) with its top-left 2 x 2 white.
  fb.setPixel(10, 20, 15);
  fb.setPixel(11, 20, 15);
  fb.setPixel(10, 21, 15);
  fb.setPixel(11, 21, 15);
  int w = 0, h = 0;
  // The crop alone copies the rectangle.
  std::vector<std::uint8_t> rgb = layoutRgb(fb, PngLayout{10, 20, 4, 4, 0, 0}, w, h);
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 4);
  EXPECT_EQ(at(rgb, w, 1, 1), kWhite);
  EXPECT_EQ(at(rgb, w, 2, 1), kBlack);
  // Halved: each image pixel is the mean of a 2 x 2 block.
  rgb = layoutRgb(fb, PngLayout{10, 20, 4, 4, 2, 2}, w, h);
  EXPECT_EQ(at(rgb, w, 0, 0), kWhite);
  EXPECT_EQ(at(rgb, w, 1, 0), kBlack);
  // One pixel for all 16: a quarter white.
  rgb = layoutRgb(fb, PngLayout{10, 20, 4, 4, 1, 1}, w, h);
  EXPECT_EQ(at(rgb, w, 0, 0), (std::vector<int>{64, 64, 64}));
}

TEST(PngLayout, RectanglesOffTheScreenAndAbsurdSizesAreRefused) {
  Framebuffer fb;
  const PngLayout bad[] = {
      {-1, 0, 10, 10, 0, 0},
      {0, 0, 641, 350, 0, 0},
      {630, 0, 11, 10, 0, 0},
      {0, 340, 10, 11, 0, 0},
      {0, 0, 0, 10, 0, 0},
      {0, 0, 640, 350, -1, 480},
      {0, 0, 640, 350, 640, kMaxPngSide + 1},
      {2147483647, 0, 1, 1, 0, 0},
      {0, 1, 640, 2147483647, 0, 0},
  };
  for (const PngLayout& l : bad) {
    int w = 7, h = 7;
    EXPECT_FALSE(isValidLayout(l));
    EXPECT_TRUE(layoutRgb(fb, l, w, h).empty());
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
  }
  EXPECT_TRUE(isValidLayout(PngLayout{}));
  EXPECT_TRUE(isValidLayout(PngLayout{639, 349, 1, 1, kMaxPngSide, kMaxPngSide}));
}

TEST(PngLayout, WrittenFileHasTheLayoutsSize) {
  Framebuffer fb;
  const std::string path = test::testScratchRoot().string() + "/png_layout_test.png";
  std::string error;
  ASSERT_TRUE(writePng(fb, path, PngLayout{2, 1, 467, 347, 48, 48}, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 24u);
  // IHDR: width and height, big-endian, at bytes 16..23.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\0\x30\0\0\0\x30", 8));
  std::remove(path.c_str());
  // An invalid layout writes no file and says why.
  EXPECT_FALSE(writePng(fb, path, PngLayout{0, 0, 640, 350, 0, 99999}, &error));
  EXPECT_NE(error.find("out of range"), std::string::npos);
  EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
}  // namespace vtr
