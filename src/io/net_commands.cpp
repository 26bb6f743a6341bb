// The ctrl-S and ctrl-R commands: the file number prompt, saving, and the
// new network and redraw after a load (the file format: io/net_file.cpp).
#include "io/net_commands.h"

#include <optional>

#include "chart/chart_frame.h"
#include "chart/coordinate_map.h"
#include "chart/grid_layers.h"
#include "chart/xor_primitives.h"
#include "core/atomic_file.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "editing/cursor_point.h"
#include "editing/element_editor.h"
#include "editing/load_file.h"
#include "editing/number_field.h"
#include "editing/path_redraw.h"
#include "io/io_messages.h"
#include "io/net_file.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

// Steps 1..6 of the prompt: the file name, or nothing when cancelled.
std::optional<std::string> askNetFileName(ProgramState& st, Platform& io, double& keptColMax,
                                          const std::string& title) {
  Framebuffer& fb = io.display();
  keptColMax = st.entryColMax;
  st.entryColMax = 68;
  savePromptArea(st, fb);
  for (;;) {
    clearPrompt(st, fb);
    printPrompt(fb, title, "N=", fb.textColour());
    st.entryRow = 23;
    st.entryCol0 = 62;
    readNumber(st, io);
    const double v = st.entryValue;
    if (v == 0) return std::nullopt;
    if (v < 1 || v > 999999) continue;
    // The typed text names the file as it stands. The entry field admits
    // only digits, ".", "-", "E" and "e": the name stays in dataPath.
    return st.dataPath + st.entryText + ".vtr";
  }
}

// Step 7 of the prompt.
void restoreAfterPrompt(ProgramState& st, Framebuffer& fb, double keptColMax) {
  fb.resetViewport();
  fb.putRect(kPromptX0, kPromptY0, st.statusSave);
  setChartViewport(fb);
  st.entryColMax = keptColMax;
}

void setGridPalette(const ProgramState& st, Framebuffer& fb) {
  const int16 colours[4] = {st.palGridZ, st.palGridY, st.palGridR, st.palGridQ};
  const int attributes[4] = {1, 2, 4, 8};
  for (int i = 0; i < 4; ++i) {
    if (colours[i] >= 0 && colours[i] <= 63) fb.setPalette(attributes[i], colours[i]);
  }
}

}  // namespace

void saveNet(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  double keptColMax = 0;
  const std::optional<std::string> path = askNetFileName(st, io, keptColMax, st.messages.msgSaveNet);
  if (path) {
    std::string error;
    if (writeFileAtomically(*path, formatNetFile(st), error)) {
      keepWrittenStart(st);  // the program goes on with what the file holds
    } else {
      showIoFailure(st, io, IoFailure::Save);
    }
  }
  restoreAfterPrompt(st, fb, keptColMax);
}

namespace {

// Steps 5..16 of ctrl-R: a new network from the lines of a net file (its
// signature checked, the exclusions cleared), the screen redrawn.
// `keptColMax` is the entry column limit that the prompt put aside.
void showLoadedNet(ProgramState& st, Platform& io, const NetFileLines& lines, double keptColMax) {
  Framebuffer& fb = io.display();
  // 5. A new network (the cursor at the chart centre) on a cleared screen
  // with the chart frame.
  resetForNewNetwork(st);
  fb.resetViewport();
  const int pal7 = fb.palette(7);
  fb.setMode();
  fb.setPalette(7, pal7);
  drawChartFrame(fb);
  // 6. List header, bottom line, key legend, no selection, cursor readouts.
  fb.printText(12, 60, st.messages.msgListHeader, 14);
  fb.printText(25, 61, st.messages.msgQuitHelp, 14);
  fb.setTextColour(15);
  showKeyLegend(st, fb);
  deselectElement(st, fb);
  showCursorPoint(st, fb);
  // 7, 8. The fields of lines 2..127.
  applyNetFields(lines, st);
  // 9. The Z grid only.
  toggleGridLayer(st, fb, 0);
  // 10. The start marker where the file puts the start point.
  st.gammaRe = st.nodeGamma[0][0];
  st.gammaIm = st.nodeGamma[0][1];
  if (st.nodeGamma[0][2] == 1) {
    const ChartPoint marker = gammaToChart(st.gammaRe, st.gammaIm);
    xorBoxMarker(fb, marker.x, marker.y);
  }
  // 11. The cursor, still at the centre where step 5 put it.
  drawInitialCursor(st, fb);
  // 12. Z0 and f0.
  fb.resetViewport();
  showOperatingValue(fb, 1, st.z0Ohm, " Ohm");
  showOperatingValue(fb, 2, st.f0Mhz, " MHz");
  setChartViewport(fb);
  // 13. The element list.
  const auto count = toWhole(st.elemCount, 0, 8);
  for (int k = 1; k <= count.value_or(0); ++k) showElementLine(st, fb, k);
  // 14. The start impedance in the status rectangle.
  showStartImpedanceStatus(st, fb);
  // 15. The start point at f0 and every element drawn.
  st.entryColMax = keptColMax;
  redrawPath(st, fb);
  noteF0OutsideData(st, fb);
  // 16. The grid palette.
  setGridPalette(st, fb);
}

}  // namespace

void loadNet(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  // 1. Exclusions are cleared even when the prompt is cancelled.
  st.noAutoFlag.fill(0);
  st.noAutoCount = 0;
  double keptColMax = 0;
  const std::optional<std::string> path = askNetFileName(st, io, keptColMax, st.messages.msgLoadNet);
  if (!path) {
    restoreAfterPrompt(st, fb, keptColMax);
    return;
  }
  // 3, 4. A file that cannot be read, or one of another kind.
  NetFileLines lines;
  NetFileRead status = NetFileRead::NotOpened;
  const bool read = readNetFileLines(*path, lines, status);
  if (!read) {
    io.beep();
    printPromptLine(fb, kPromptTitleRow, st.messages.msgFileNotFound, fb.textColour());
    io.pauseSeconds(3);
  }
  if (!read || !hasNetSignature(lines, st)) {
    restoreAfterPrompt(st, fb, keptColMax);
    setGridPalette(st, fb);
    return;
  }
  showLoadedNet(st, io, lines, keptColMax);
}

void showStartImpedanceStatus(const ProgramState& st, Framebuffer& fb) {
  fb.resetViewport();
  for (int y = kPromptY0; y <= kPromptY1; ++y) {
    for (int x = kPromptX0; x <= kPromptX1; ++x) fb.setPixel(x, y, 0);
  }
  const int c = fb.textColour();
  if (st.zsMode == 0) {
    printPromptLine(fb, kPromptTitleRow, "|r|= " + formatPicture("+#.####^^^^", st.zsGammaMag), c);
    printPromptLine(fb, kPromptEntryRow, "phi= " + formatPicture("+###.##", st.zsGammaDeg), c);
  } else if (st.zsForm == "I" || st.zsForm == "A") {
    printPromptLine(fb, kPromptTitleRow,
                    (st.zsForm == "I" ? "  R= " : "  G= ") + formatPicture("+#.####^^^^", st.zsShow1), c);
    printPromptLine(fb, kPromptEntryRow, "  " + st.zsUnit + "= " + formatPicture("+#.####^^^^", st.zsShow2),
                    c);
  }
  setChartViewport(fb);
}

bool openNetText(ProgramState& st, Platform& io, std::string_view bytes) {
  st.noAutoFlag.fill(0);
  st.noAutoCount = 0;
  NetFileLines lines;
  lines.feed(bytes);
  lines.finish();
  if (!hasNetSignature(lines, st)) return false;
  showLoadedNet(st, io, lines, st.entryColMax);
  return true;
}

bool openNetFile(ProgramState& st, Platform& io, const std::string& path) {
  st.noAutoFlag.fill(0);
  st.noAutoCount = 0;
  NetFileLines lines;
  NetFileRead status = NetFileRead::NotOpened;
  if (!readNetFileLines(path, lines, status) || !hasNetSignature(lines, st)) return false;
  showLoadedNet(st, io, lines, st.entryColMax);
  return true;
}

}  // namespace vtr
