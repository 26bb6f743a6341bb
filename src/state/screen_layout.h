// Where the program's views stand on the 640 x 350 screen: the status column
// (text columns 60..80: Z0 and f0, readouts, element list, prompt area,
// bottom line), the pixel rectangle of the prompt area that prompts save
// and restore, and the chart centre where the cursor starts. Every view
// takes its positions from here.
#pragma once

#include <string_view>

namespace vtr {

// The status column and its rows.
inline constexpr int kStatusCol = 60;
inline constexpr int kListHeaderRow = 12;  // element k on row 12 + k
inline constexpr int kStarCol = 80;        // the selection star of the element list
inline constexpr int kBottomRow = 25;

// The prompt area: a title row above the row that takes the entry, each 19
// characters wide at the status column (its text may run on to column 80).
inline constexpr int kPromptTitleRow = 22, kPromptEntryRow = 23;
inline constexpr int kPromptWidth = 19;
// Its pixels, saved and restored around a prompt: (472, 294)-(639, 322).
inline constexpr int kPromptX0 = 472, kPromptY0 = 294, kPromptX1 = 639, kPromptY1 = 322;

// The chart centre in screen pixels (Gamma = 0), where the cursor starts.
inline constexpr double kChartCentreX = 234, kChartCentreY = 173;

// Prints `text` on a row of the prompt area (kPromptTitleRow or
// kPromptEntryRow) at the status column. `Screen` is the framebuffer, which
// core/ does not know by name.
template <class Screen>
void printPromptLine(Screen& fb, int row, std::string_view text, int colour) {
  fb.printText(row, kStatusCol, text, colour);
}

// A prompt's two lines: the title, then the entry row cleared and its label.
template <class Screen>
void printPrompt(Screen& fb, std::string_view title, std::string_view label, int colour) {
  printPromptLine(fb, kPromptTitleRow, title, colour);
  printPromptLine(fb, kPromptEntryRow, std::string_view("                   ", kPromptWidth), colour);
  printPromptLine(fb, kPromptEntryRow, label, colour);
}

}  // namespace vtr
