// Plain value types shared by the program state: fixed tables indexed
// [row][column] as the program numbers them, a complex value, and a saved
// screen rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vtr {

using int16 = std::int16_t;

// A table of rows 0..R-1 and columns 0..C-1.
template <class T, std::size_t R, std::size_t C>
using Table = std::array<std::array<T, C>, R>;

// A table with a single column, rows 0..R-1.
template <class T, std::size_t R>
using Column = std::array<T, R>;

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

// Pixels of a screen rectangle saved for a later put-back (replace or XOR).
// Width and height 0 mean "nothing saved".
struct SavedRect {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // attribute values 0..15, row by row
  // Text cells whose top-left pixel lies inside the rectangle, so that
  // putting the pixels back also puts back the record of their characters.
  struct Cell {
    int dx, dy;  // offset of the cell's corner from the rectangle's corner
    std::uint8_t ch;
  };
  std::vector<Cell> cells;
};

}  // namespace vtr
