// The emulated display: XOR, viewport, save and put back, text cells,
// glyphs and colours.
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace vtr {
namespace {

// A checksum of every pixel on the screen, to see that an operation
// changed nothing else.
std::uint64_t screenSum(const Framebuffer& fb) {
  std::uint64_t s = 0;  // wraps around, as a checksum may
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
    s = s * 31 + fb.attributes()[i] + static_cast<unsigned>(i % 7);
  return s;
}

TEST(Framebuffer, XorTwiceRestoresEveryPixel) {
  Framebuffer fb;
  fb.line(0, 0, 639, 349, 5);
  fb.printText(3, 3, "Smith", 14);
  const std::uint64_t before = screenSum(fb);
  for (int mask : {1, 8, 15}) {
    fb.xorPixelClipped(10, 10, mask);
    fb.xorScreenPixel(600, 300, mask);
    EXPECT_NE(screenSum(fb), before);
    fb.xorPixelClipped(10, 10, mask);
    fb.xorScreenPixel(600, 300, mask);
    EXPECT_EQ(screenSum(fb), before);
  }
  // XOR flips the planes of the mask only.
  fb.setPixel(20, 20, 5);
  fb.xorPixelClipped(20, 20, 3);
  EXPECT_EQ(fb.pixel(20, 20), 6);
  // A saved rectangle put back by XOR twice leaves the screen as it was.
  const SavedRect r = fb.saveRect(0, 0, 40, 40);
  const std::uint64_t now = screenSum(fb);
  fb.putRectXor(100, 100, r);
  EXPECT_NE(screenSum(fb), now);
  fb.putRectXor(100, 100, r);
  EXPECT_EQ(screenSum(fb), now);
}

TEST(Framebuffer, ViewportIsRelativeAndClips) {
  Framebuffer fb;
  fb.setViewport(1, 1, 470, 348);
  fb.setPixel(0, 0, 9);  // viewport corner = screen (1, 1)
  EXPECT_EQ(fb.screenPixel(1, 1), 9);
  EXPECT_EQ(fb.screenPixel(0, 0), 0);
  EXPECT_EQ(fb.pixel(0, 0), 9);
  // Points outside the viewport are neither drawn nor read.
  fb.setPixel(-1, 5, 9);
  fb.setPixel(470, 5, 9);    // screen x 471: just outside
  fb.setPixel(469, 347, 9);  // screen (470, 348): the last pixel inside
  EXPECT_EQ(fb.screenPixel(0, 6), 0);
  EXPECT_EQ(fb.screenPixel(471, 6), 0);
  EXPECT_EQ(fb.screenPixel(470, 348), 9);
  EXPECT_EQ(fb.pixel(470, 5), 0);
  // A line running off the viewport is cut at its edge.
  fb.line(460, 100, 480, 100, 3);
  int inside = 0;
  for (int sx = 455; sx < 490; ++sx) inside += fb.screenPixel(sx, 101) == 3;
  EXPECT_EQ(inside, 470 - 461 + 1);
  // Clearing the viewport leaves the frame around it.
  fb.resetViewport();
  fb.rectOutline(0, 0, 471, 349, 14);
  fb.setViewport(1, 1, 470, 348);
  fb.clearViewport();
  EXPECT_EQ(fb.screenPixel(0, 0), 14);
  EXPECT_EQ(fb.screenPixel(471, 349), 14);
  EXPECT_EQ(fb.screenPixel(1, 1), 0);
  EXPECT_EQ(fb.screenPixel(470, 348), 0);
  // A swapped or oversized viewport is normalised to the screen.
  fb.setViewport(700, 400, -5, -5);
  EXPECT_EQ(fb.viewportX0(), 0);
  EXPECT_EQ(fb.viewportY0(), 0);
}

TEST(Framebuffer, SaveAndPutBack) {
  Framebuffer fb;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) fb.setPixel(x, y, (x + y) % 16);
  const SavedRect r = fb.saveRect(5, 4, 14, 9);
  ASSERT_EQ(r.width, 10);
  ASSERT_EQ(r.height, 6);
  fb.clearScreen();
  fb.putRect(100, 50, r);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(fb.pixel(100 + x, 50 + y), (x + 5 + y + 4) % 16);
  EXPECT_EQ(fb.pixel(99, 50), 0);
  EXPECT_EQ(fb.pixel(110, 50), 0);
  // Put back by XOR over a filled area.
  fb.putRectXor(100, 50, r);
  EXPECT_EQ(fb.pixel(103, 52), 0);
  // In a viewport, save and put back use its coordinates.
  fb.setViewport(200, 100, 300, 200);
  fb.setPixel(1, 2, 7);
  const SavedRect v = fb.saveRect(0, 0, 3, 3);
  EXPECT_EQ(v.pixels[2 * 4 + 1], 7);
  // A rectangle reaching outside the viewport is neither saved nor put.
  EXPECT_EQ(fb.saveRect(90, 90, 110, 110).width, 0);
  fb.putRect(99, 99, v);
  EXPECT_EQ(fb.pixel(100, 101), 0);
  // An empty saved rectangle puts nothing.
  const std::uint64_t before = screenSum(fb);
  fb.putRect(0, 0, SavedRect{});
  fb.putRectXor(0, 0, SavedRect{});
  EXPECT_EQ(screenSum(fb), before);
}

// Every glyph row is painted bit by bit from its byte, in each of the 16
// inks (a colour number above 15 keeps its low four bits).
TEST(Framebuffer, EveryGlyphInEveryInkPaintsItsBits) {
  Framebuffer fb;
  int wrong = 0;
  for (int colour = 0; colour <= 16; ++colour)
    for (int ch = 0; ch < 256; ++ch) {
      fb.printText(5, 7, std::string(1, static_cast<char>(ch)), colour);
      const auto& g = glyphRows(static_cast<std::uint8_t>(ch));
      for (int gy = 0; gy < 14; ++gy)
        for (int gx = 0; gx < 8; ++gx) {
          const bool set = (g[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1;
          wrong += fb.screenPixel(48 + gx, 56 + gy) != (set ? (colour & 15) : 0);
        }
      // The neighbouring cells are left alone.
      wrong += fb.screenPixel(47, 56) != 0 || fb.screenPixel(56, 69) != 0;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(Framebuffer, TextCellsPaintGlyphAndBackground) {
  Framebuffer fb;
  // Fill cell (2, 3) with colour 9 first: printing repaints the whole cell.
  for (int y = 14; y < 28; ++y)
    for (int x = 16; x < 24; ++x) fb.setPixel(x, y, 9);
  fb.printText(2, 3, "A", 12);
  int ink = 0, other = 0;
  const auto& g = glyphRows('A');
  for (int gy = 0; gy < 14; ++gy)
    for (int gx = 0; gx < 8; ++gx) {
      const int p = fb.screenPixel(16 + gx, 14 + gy);
      const bool set = (g[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1;
      EXPECT_EQ(p, set ? 12 : 0) << gx << "," << gy;
      ink += p == 12;
      other += p != 12 && p != 0;
    }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(fb.cellChar(2, 3), 'A');
  // Text ignores the viewport; characters past column 80 are dropped.
  fb.setViewport(1, 1, 470, 348);
  fb.printText(25, 79, "xyz", 15);
  EXPECT_EQ(fb.cellChar(25, 79), 'x');
  EXPECT_EQ(fb.cellChar(25, 80), 'y');
  EXPECT_EQ(fb.cellChar(0, 1), ' ');
  EXPECT_EQ(fb.cellChar(25, 81), ' ');
  fb.printText(26, 1, "no row 26", 15);  // ignored
  fb.printText(1, -1, "abc", 15);        // starts off the screen: only "c" lands
  EXPECT_EQ(fb.cellChar(1, 1), 'c');
  // A viewport clear blanks only the cells it covers whole.
  fb.printText(1, 59, "pq", 15);  // column 59 = X 464..471 straddles the chart edge
  fb.printText(3, 2, "in", 15);   // inside the chart
  fb.clearViewport();
  EXPECT_EQ(fb.cellChar(3, 2), ' ');
  EXPECT_EQ(fb.cellChar(3, 3), ' ');
  EXPECT_EQ(fb.cellChar(1, 59), 'p');
  EXPECT_EQ(fb.cellChar(1, 60), 'q');
  EXPECT_EQ(fb.cellChar(25, 79), 'x');
  fb.clearScreen();
  EXPECT_EQ(fb.cellChar(1, 60), ' ');
}

TEST(Framebuffer, SpecialCharactersHaveGlyphs) {
  // Italian letters, box and list symbols the program prints.
  for (int ch : {133, 170, 196, 224, 241, 254, int{'Z'}, int{'0'}, int{'*'}}) {
    const auto& g = glyphRows(static_cast<std::uint8_t>(ch));
    const int bits = std::accumulate(g.begin(), g.end(), 0,
                                     [](int n, std::uint8_t row) { return n + __builtin_popcount(row); });
    EXPECT_GT(bits, 3) << "code " << ch;
  }
  EXPECT_EQ(std::accumulate(glyphRows(' ').begin(), glyphRows(' ').end(), 0), 0);
  // Different characters have different glyphs (the table is not one glyph repeated).
  EXPECT_NE(glyphRows(196), glyphRows(254));
  EXPECT_NE(glyphRows(133), glyphRows('a'));
}

TEST(Framebuffer, DisplayColoursAndPalette) {
  struct Case {
    int colour;
    Rgb rgb;
  };
  const Case cases[] = {{0, {0, 0, 0}},     {1, {0, 0, 170}},   {62, {255, 255, 85}}, {63, {255, 255, 255}},
                        {56, {85, 85, 85}}, {20, {170, 85, 0}}, {4, {170, 0, 0}},     {64 + 2, {0, 170, 0}}};
  for (const Case& c : cases) {
    const Rgb got = displayColourRgb(c.colour);
    EXPECT_EQ(got.r, c.rgb.r) << c.colour;
    EXPECT_EQ(got.g, c.rgb.g) << c.colour;
    EXPECT_EQ(got.b, c.rgb.b) << c.colour;
  }
  Framebuffer fb;
  EXPECT_EQ(fb.palette(14), 62);
  EXPECT_EQ(fb.palette(6), 20);
  fb.setPalette(1, 9);
  EXPECT_EQ(fb.palette(1), 9);
  fb.setPalette(16, 5);  // no such register
  fb.setPalette(-1, 5);
  EXPECT_EQ(fb.palette(16), 0);
  fb.setMode();
  EXPECT_EQ(fb.palette(1), 1);
}

}  // namespace
}  // namespace vtr

namespace vtr {
namespace {

// Putting a saved rectangle back restores the record of the characters its
// whole cells showed, as well as the pixels.
TEST(FramebufferTextRecord, PutBackRestoresCoveredCells) {
  Framebuffer fb;
  fb.printText(22, 60, "R= 50", 15);
  const SavedRect saved = fb.saveRect(472, 294, 639, 322);  // rows 22..23, columns 60..80
  fb.printText(22, 60, "     ", 15);
  EXPECT_EQ(fb.cellChar(22, 60), ' ');
  fb.putRect(472, 294, saved);
  EXPECT_EQ(fb.cellChar(22, 60), 'R');
  EXPECT_EQ(fb.cellChar(22, 64), '0');
  // A rectangle put back off the text grid changes no record.
  fb.printText(22, 60, "xxxxx", 15);
  fb.putRect(473, 294, fb.saveRect(472, 294, 600, 322));
  EXPECT_EQ(fb.cellChar(22, 60), 'x');
}

}  // namespace
}  // namespace vtr

namespace vtr {
namespace {

// Strips that tile an area keep every cell once, also a row that straddles
// the seam between two strips.
TEST(FramebufferTextRecord, StripsAcrossARowKeepItsCells) {
  Framebuffer fb;
  fb.printText(9, 5, "seam", 15);  // row 9 covers y 112..125, across y = 116/117
  const SavedRect top = fb.saveRect(0, 0, 470, 116);
  const SavedRect middle = fb.saveRect(0, 117, 470, 232);
  fb.printText(9, 5, "help", 7);
  fb.putRect(0, 0, top);
  fb.putRect(0, 117, middle);
  EXPECT_EQ(fb.cellChar(9, 5), 's');
  EXPECT_EQ(fb.cellChar(9, 8), 'm');
}

}  // namespace
}  // namespace vtr
