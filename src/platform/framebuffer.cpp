// The emulated 640 x 350, 16-colour display shared by both backends.
#include "platform/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace vtr {

extern const std::array<std::array<std::uint8_t, 14>, 256> kCp437Glyphs;

namespace {
// Start values of the 16 palette registers in the 640 x 350 mode.
constexpr std::array<int, 16> kStandardPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The eight pixels of one glyph row as they lie in memory, left to right:
// byte i is 1 where bit 7 - i of the row is set, else 0. Multiplied by the
// ink (at most 15) every byte becomes ink or 0 without a carry, so a row is
// one multiplication and one 8-byte copy.
constexpr std::array<std::uint64_t, 256> kGlyphRowBytes = [] {
  std::array<std::uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    // Byte i of the word in memory order (no bit_cast: not every C++
    // library has it yet).
    std::uint64_t row = 0;
    for (int i = 0; i < 8; ++i) {
      const int shift = 8 * (std::endian::native == std::endian::little ? i : 7 - i);
      row |= static_cast<std::uint64_t>((b >> (7 - i)) & 1) << shift;
    }
    t[static_cast<std::size_t>(b)] = row;
  }
  return t;
}();
static_assert(kCellWidth == 8, "a glyph row is one byte of eight pixels");
}  // namespace

Rgb displayColourRgb(int colour) {
  colour &= 63;
  // Primary bits (0..2) weigh two thirds, secondary bits (3..5) one third.
  auto channel = [colour](int primary, int secondary) {
    return static_cast<std::uint8_t>(((colour >> primary) & 1) * 170 + ((colour >> secondary) & 1) * 85);
  };
  return Rgb{channel(2, 5), channel(1, 4), channel(0, 3)};
}

const std::array<std::uint8_t, 14>& glyphRows(std::uint8_t ch) { return kCp437Glyphs[ch]; }

Framebuffer::Framebuffer() { setMode(); }

void Framebuffer::setMode() {
  pixels_.fill(0);
  cells_.fill(' ');
  palette_ = kStandardPalette;
  resetViewport();
  textColour_ = 15;
  touch();
}

void Framebuffer::setPalette(int attribute, int colour) {
  if (attribute < 0 || attribute > 15) return;
  palette_[static_cast<std::size_t>(attribute)] = colour & 63;
  touch();
}

int Framebuffer::palette(int attribute) const {
  if (attribute < 0 || attribute > 15) return 0;
  return palette_[static_cast<std::size_t>(attribute)];
}

void Framebuffer::setViewport(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  vx0_ = std::clamp(x0, 0, kScreenWidth - 1);
  vy0_ = std::clamp(y0, 0, kScreenHeight - 1);
  vx1_ = std::clamp(x1, 0, kScreenWidth - 1);
  vy1_ = std::clamp(y1, 0, kScreenHeight - 1);
}

void Framebuffer::resetViewport() {
  vx0_ = 0;
  vy0_ = 0;
  vx1_ = kScreenWidth - 1;
  vy1_ = kScreenHeight - 1;
}

bool Framebuffer::inViewport(int x, int y) const {
  const int sx = x + vx0_, sy = y + vy0_;
  return sx >= vx0_ && sx <= vx1_ && sy >= vy0_ && sy <= vy1_;
}

void Framebuffer::setPixel(int x, int y, int colour) {
  if (!inViewport(x, y)) return;
  pixels_[static_cast<std::size_t>((y + vy0_) * kScreenWidth + x + vx0_)] =
      static_cast<std::uint8_t>(colour & 15);
  touch();
}

int Framebuffer::pixel(int x, int y) const {
  if (!inViewport(x, y)) return 0;
  return pixels_[static_cast<std::size_t>((y + vy0_) * kScreenWidth + x + vx0_)];
}

void Framebuffer::xorPixelClipped(int x, int y, int mask) {
  if (!inViewport(x, y)) return;
  pixels_[static_cast<std::size_t>((y + vy0_) * kScreenWidth + x + vx0_)] ^=
      static_cast<std::uint8_t>(mask & 15);
  touch();
}

void Framebuffer::line(int x0, int y0, int x1, int y1, int colour) {
  // Bresenham; every point is clipped to the viewport.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    setPixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Framebuffer::rectOutline(int x0, int y0, int x1, int y1, int colour) {
  line(x0, y0, x1, y0, colour);
  line(x1, y0, x1, y1, colour);
  line(x1, y1, x0, y1, colour);
  line(x0, y1, x0, y0, colour);
}

void Framebuffer::blankCoveredCells(int sx0, int sy0, int sx1, int sy1) {
  for (int row = 0; row < kTextRows; ++row)
    for (int col = 0; col < kTextCols; ++col) {
      const int cx0 = col * kCellWidth, cy0 = row * kCellHeight;
      if (cx0 >= sx0 && cy0 >= sy0 && cx0 + kCellWidth - 1 <= sx1 && cy0 + kCellHeight - 1 <= sy1)
        cells_[static_cast<std::size_t>(row * kTextCols + col)] = ' ';
    }
}

void Framebuffer::clearViewport() {
  for (int sy = vy0_; sy <= vy1_; ++sy)
    std::fill_n(pixels_.begin() + sy * kScreenWidth + vx0_, vx1_ - vx0_ + 1, std::uint8_t{0});
  blankCoveredCells(vx0_, vy0_, vx1_, vy1_);
  touch();
}

void Framebuffer::clearScreen() {
  pixels_.fill(0);
  cells_.fill(' ');
  touch();
}

void Framebuffer::xorScreenPixel(int sx, int sy, int mask) {
  if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) return;
  pixels_[static_cast<std::size_t>(sy * kScreenWidth + sx)] ^= static_cast<std::uint8_t>(mask & 15);
  touch();
}

int Framebuffer::screenPixel(int sx, int sy) const {
  if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) return 0;
  return pixels_[static_cast<std::size_t>(sy * kScreenWidth + sx)];
}

SavedRect Framebuffer::saveRect(int x0, int y0, int x1, int y1) const {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  SavedRect r;
  // A rectangle reaching outside the viewport cannot be saved; nothing is kept.
  if (!inViewport(x0, y0) || !inViewport(x1, y1)) return r;
  r.width = x1 - x0 + 1;
  r.height = y1 - y0 + 1;
  r.pixels.reserve(static_cast<std::size_t>(r.width * r.height));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) r.pixels.push_back(static_cast<std::uint8_t>(pixel(x, y)));
  const int sx0 = x0 + vx0_, sy0 = y0 + vy0_, sx1 = x1 + vx0_, sy1 = y1 + vy0_;
  for (int row = 0; row < kTextRows; ++row)
    for (int col = 0; col < kTextCols; ++col) {
      const int cx = col * kCellWidth, cy = row * kCellHeight;
      // A cell belongs to the rectangle that holds its top-left pixel, so
      // strips that tile an area (the help screen's three) keep every cell once.
      if (cx >= sx0 && cy >= sy0 && cx <= sx1 && cy <= sy1)
        r.cells.push_back({cx - sx0, cy - sy0, cells_[static_cast<std::size_t>(row * kTextCols + col)]});
    }
  return r;
}

void Framebuffer::putRect(int x, int y, const SavedRect& r) {
  if (r.width <= 0 || r.height <= 0) return;
  if (!inViewport(x, y) || !inViewport(x + r.width - 1, y + r.height - 1)) return;
  std::size_t i = 0;
  for (int dy = 0; dy < r.height; ++dy)
    for (int dx = 0; dx < r.width; ++dx)
      pixels_[static_cast<std::size_t>((y + dy + vy0_) * kScreenWidth + x + dx + vx0_)] = r.pixels[i++];
  // Cells land on the text grid only when the rectangle goes back aligned.
  for (const auto& c : r.cells) {
    const int cx = x + vx0_ + c.dx, cy = y + vy0_ + c.dy;
    if (cx % kCellWidth == 0 && cy % kCellHeight == 0)
      cells_[static_cast<std::size_t>((cy / kCellHeight) * kTextCols + cx / kCellWidth)] = c.ch;
  }
  touch();
}

void Framebuffer::putRectXor(int x, int y, const SavedRect& r) {
  if (r.width <= 0 || r.height <= 0) return;
  if (!inViewport(x, y) || !inViewport(x + r.width - 1, y + r.height - 1)) return;
  std::size_t i = 0;
  for (int dy = 0; dy < r.height; ++dy)
    for (int dx = 0; dx < r.width; ++dx)
      pixels_[static_cast<std::size_t>((y + dy + vy0_) * kScreenWidth + x + dx + vx0_)] ^= r.pixels[i++];
  touch();
}

void Framebuffer::printText(int row, int col, std::string_view text, int colour) {
  if (row < 1 || row > kTextRows) return;
  const auto ink = static_cast<std::uint8_t>(colour & 15);
  for (unsigned char ch : text) {
    if (col > kTextCols) break;
    if (col >= 1) {
      const auto& g = kCp437Glyphs[ch];
      const int x0 = (col - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
      for (int gy = 0; gy < kCellHeight; ++gy) {
        const std::uint64_t bytes = kGlyphRowBytes[g[static_cast<std::size_t>(gy)]] * ink;
        std::memcpy(&pixels_[static_cast<std::size_t>((y0 + gy) * kScreenWidth + x0)], &bytes, sizeof bytes);
      }
      cells_[static_cast<std::size_t>((row - 1) * kTextCols + col - 1)] = ch;
    }
    ++col;
  }
  touch();
}

std::uint8_t Framebuffer::cellChar(int row, int col) const {
  if (row < 1 || row > kTextRows || col < 1 || col > kTextCols) return ' ';
  return cells_[static_cast<std::size_t>((row - 1) * kTextCols + col - 1)];
}

}  // namespace vtr
