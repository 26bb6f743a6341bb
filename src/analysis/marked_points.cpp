// Marked points of the MonteCarlo run and the sweep.
#include "analysis/marked_points.h"

#include "chart/chart_frame.h"
#include "chart/xor_primitives.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "editing/number_field.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {
constexpr int kBoxX0 = 472, kBoxY0 = 294;
constexpr int kWarningColour = 12;
}  // namespace

void saveStatusBox(ProgramState& st, Framebuffer& fb) { savePromptArea(st, fb); }

void putBackStatusBox(ProgramState& st, Framebuffer& fb) {
  // The box corner is given in screen coordinates, so the chart viewport must be off while the
  // pixels are put.
  fb.resetViewport();
  fb.putRect(kBoxX0, kBoxY0, st.statusSave);
  setChartViewport(fb);
}

int chartPixelAt(const Framebuffer& fb, double x, double y) {
  const auto px = toWhole(x, -kChartLeft, kScreenWidth);
  const auto py = toWhole(y, -kChartTop, kScreenHeight);
  // Off the chart, 0 fails the sweep's test for 8 or more, yet markCross, which skips only 9..14,
  // still records such a point.
  if (!px || !py) return 0;
  return fb.screenPixel(*px + kChartLeft, *py + kChartTop);
}

void recordPoint(ProgramState& st, Platform& io, double x, double y) {
  // The count before the increment is the row, so the first point goes into row 0.
  const auto row = toWhole(st.markCount, 0, static_cast<int>(st.markList.size()) - 1);
  if (!row) return;  // the list has no row for it
  auto& entry = st.markList[static_cast<std::size_t>(*row)];
  assignInt16(entry[0], x);
  assignInt16(entry[1], y);
  st.markCount = st.markCount + 1;
  if (st.markCount == 4000 || st.markCount == 4500 || st.markCount == 4999) io.beep();
  // XOR undoes itself: a second dot on the same spot would erase the first, hence markCross's
  // pixel test beforehand.
  placeSprite(io.display(), st.dotLightGreen, x, y);
}

void recordMarkedPoint(ProgramState& st, Platform& io) { recordPoint(st, io, st.markX, st.markY); }

void showBufferFull(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  io.beep();
  printPromptLine(fb, kPromptEntryRow, st.messages.msgBufferFull, kWarningColour);
  fb.setTextColour(15);
  // Leaves time to read the message before runSweep puts the status box back over it.
  io.pauseSeconds(2);
}

std::string countText(double v) { return plainDecimal(v) + " "; }

// The second call restores the pixel only if cursorX and cursorY have not changed since the first.
void toggleCursorPixel(ProgramState& st, Framebuffer& fb) { xorPixel(fb, st.cursorX, st.cursorY, 15); }

}  // namespace vtr
