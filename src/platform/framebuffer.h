// The emulated 640 x 350, 16-colour display: one attribute value 0..15 per
// pixel (the four bit planes taken together), a palette that gives each
// attribute one of 64 display colours, a clipping viewport with relative
// coordinates, and 25 x 80 text cells printed with the 8 x 14 code page 437
// glyphs. Both backends (window and headless) show this same picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state_types.h"

namespace vtr {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextRows = 25;
inline constexpr int kTextCols = 80;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;

// RGB of a display colour 0..63: bits 0,1,2 = blue, green, red at two
// thirds; bits 3,4,5 = the same at one third. Each channel is 0, 85, 170 or 255.
struct Rgb {
  std::uint8_t r, g, b;
};
Rgb displayColourRgb(int colour);

// The 8 x 14 glyph of a code page 437 character: 14 rows, bit 7 = leftmost.
const std::array<std::uint8_t, 14>& glyphRows(std::uint8_t ch);

class Framebuffer {
 public:
  Framebuffer();

  // Sets the 640 x 350 mode: screen cleared, standard palette, whole-screen
  // viewport, text colour 15.
  void setMode();

  // --- palette ---
  void setPalette(int attribute, int colour);  // attribute 0..15, colour 0..63
  int palette(int attribute) const;

  // --- viewport ---
  // Graphics coordinates become relative to (x0, y0) and are clipped to the
  // rectangle (screen coordinates, inclusive).
  void setViewport(int x0, int y0, int x1, int y1);
  void resetViewport();  // whole screen
  int viewportX0() const { return vx0_; }
  int viewportY0() const { return vy0_; }

  // --- pixels in viewport coordinates, clipped ---
  void setPixel(int x, int y, int colour);
  int pixel(int x, int y) const;  // 0 outside the viewport
  void xorPixelClipped(int x, int y, int mask);
  void line(int x0, int y0, int x1, int y1, int colour);
  void rectOutline(int x0, int y0, int x1, int y1, int colour);
  void clearViewport();  // viewport to colour 0
  void clearScreen();    // whole screen to colour 0 (viewport unchanged)

  // --- direct screen access, no viewport; points off the screen are skipped ---
  void xorScreenPixel(int sx, int sy, int mask);
  int screenPixel(int sx, int sy) const;  // 0 off the screen

  // --- save and put back (viewport coordinates) ---
  SavedRect saveRect(int x0, int y0, int x1, int y1) const;
  void putRect(int x, int y, const SavedRect& r);     // replace pixels
  void putRectXor(int x, int y, const SavedRect& r);  // exclusive-or

  // --- text ---
  // Prints code page 437 bytes from (row, col), 1-based; glyph pixels in
  // `colour`, the rest of each cell in colour 0. Characters past column 80
  // are dropped.
  void printText(int row, int col, std::string_view text, int colour);
  int textColour() const { return textColour_; }
  void setTextColour(int c) { textColour_ = c & 15; }
  // The character last printed in a cell (blank where a clear covered it).
  std::uint8_t cellChar(int row, int col) const;

  // --- for the backends ---
  const std::uint8_t* attributes() const { return pixels_.data(); }  // 640*350, row-major
  std::uint64_t version() const { return version_; }                 // bumps on every change

 private:
  void touch() { ++version_; }
  bool inViewport(int x, int y) const;
  void blankCoveredCells(int sx0, int sy0, int sx1, int sy1);

  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  std::array<int, 16> palette_{};
  std::array<std::uint8_t, kTextRows * kTextCols> cells_{};
  int vx0_ = 0, vy0_ = 0, vx1_ = kScreenWidth - 1, vy1_ = kScreenHeight - 1;
  int textColour_ = 15;
  std::uint64_t version_ = 0;
};

}  // namespace vtr
