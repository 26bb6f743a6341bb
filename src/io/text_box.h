// A modal box over the chart area: a title row and text wrapped character
// by character at the box width, over as many rows as it needs, so every
// character of the text is on the screen. It saves the screen under it and
// puts it back when it goes, as the other modal views do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"

namespace vtr {

// Characters per text row, and text rows at most (the title apart).
inline constexpr int kTextBoxColumns = 53;
inline constexpr int kTextBoxRows = 20;
// Background of the marked text's cells (an attribute whose display colour
// the configuration file does not set).
inline constexpr int kTextBoxMarkColour = 5;

// Rows the paragraphs take: each starts a row and takes
// ceil(size / kTextBoxColumns) of them, at least one.
int textBoxRows(const std::vector<std::string>& paragraphs);

class TextBox {
 public:
  // Shows the box (from text row 2, columns 2..58) with the paragraphs'
  // rows, at most kTextBoxRows of them. With `marked` every cell of the text
  // gets the mark background, so blanks (leading, trailing, doubled) show
  // as cells too. Leaves the chart viewport set.
  TextBox(Framebuffer& fb, std::string_view title, const std::vector<std::string>& paragraphs, bool marked);
  // Puts the screen under the box back; leaves the chart viewport set.
  ~TextBox();
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

 private:
  Framebuffer& fb_;
  SavedRect under_;
  int x0_ = 0, y0_ = 0;
};

}  // namespace vtr
