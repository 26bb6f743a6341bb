// The modal text box: cleared cells in a yellow frame, the title in yellow,
// the text in white.
#include "io/text_box.h"

#include <algorithm>

#include "chart/chart_frame.h"

namespace vtr {

namespace {

// Text cells of the box: rows from kTopRow (a margin row, the title, the
// text rows, a margin row), columns kLeftCol..kRightCol, the text from
// kTextCol.
constexpr int kTopRow = 2, kLeftCol = 2, kRightCol = 58, kTextCol = 4;

int rowsOf(const std::string& paragraph) {
  const int n = static_cast<int>(paragraph.size());
  return std::max(1, (n + kTextBoxColumns - 1) / kTextBoxColumns);
}

}  // namespace

int textBoxRows(const std::vector<std::string>& paragraphs) {
  int rows = 0;
  for (const std::string& p : paragraphs) rows += rowsOf(p);
  return rows;
}

TextBox::TextBox(Framebuffer& fb, std::string_view title, const std::vector<std::string>& paragraphs,
                 bool marked)
    : fb_(fb) {
  const int rows = std::min(textBoxRows(paragraphs), kTextBoxRows);
  const int bottomRow = kTopRow + rows + 2;
  x0_ = (kLeftCol - 1) * kCellWidth;
  y0_ = (kTopRow - 1) * kCellHeight;
  const int x1 = kRightCol * kCellWidth - 1, y1 = bottomRow * kCellHeight - 1;
  fb_.resetViewport();
  under_ = fb_.saveRect(x0_, y0_, x1, y1);
  // Blank cells (text and pixels), then the frame in the margins.
  const std::string blanks(static_cast<std::size_t>(kRightCol - kLeftCol + 1), ' ');
  for (int r = kTopRow; r <= bottomRow; ++r) fb_.printText(r, kLeftCol, blanks, 15);
  fb_.rectOutline(x0_ + 3, y0_ + 6, x1 - 3, y1 - 6, 14);
  fb_.printText(kTopRow + 1, kTextCol, title, 14);
  const int endRow = kTopRow + 2 + rows;
  int row = kTopRow + 2;
  for (const std::string& p : paragraphs) {
    std::size_t at = 0;
    do {
      if (row >= endRow) break;
      const std::string_view piece = std::string_view(p).substr(at, kTextBoxColumns);
      fb_.printText(row, kTextCol, piece, 15);
      if (marked) {
        // The unlit pixels of the text's cells take the mark colour.
        const int cx0 = (kTextCol - 1) * kCellWidth, cy0 = (row - 1) * kCellHeight;
        const int cx1 = cx0 + static_cast<int>(piece.size()) * kCellWidth;
        for (int y = cy0; y < cy0 + kCellHeight; ++y)
          for (int x = cx0; x < cx1; ++x)
            if (fb_.pixel(x, y) == 0) fb_.setPixel(x, y, kTextBoxMarkColour);
      }
      ++row;
      at += kTextBoxColumns;
    } while (at < p.size());
  }
  setChartViewport(fb_);
}

TextBox::~TextBox() {
  fb_.resetViewport();
  fb_.putRect(x0_, y0_, under_);
  setChartViewport(fb_);
}

}  // namespace vtr
