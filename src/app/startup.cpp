#include "app/startup.h"

#include "app/help_screen.h"
#include "app/main_loop.h"
#include "chart/chart_frame.h"
#include "chart/cursor.h"
#include "chart/grid_layers.h"
#include "editing/cursor_point.h"
#include "editing/element_editor.h"
#include "editing/start_impedance.h"
#include "io/net_commands.h"
#include "io/net_file.h"
#include "state/config_file.h"
#include "state/message_table.h"

namespace vtr {

namespace {

// Sets a palette register from a configured colour; a colour outside
// 0..63 cannot be set and leaves the register as it was.
void setPaletteChecked(Framebuffer& fb, int attribute, int colour) {
  if (colour >= 0 && colour <= 63) fb.setPalette(attribute, colour);
}

// Whether the run starts with the design of `start`: its text is a net file.
bool startsWithDesign(const ProgramState& st, const StartChoice& start) {
  if (start.netText.empty()) return false;
  NetFileLines lines;
  lines.feed(start.netText);
  lines.finish();
  return hasNetSignature(lines, st);
}

std::string joinPath(const std::string& dir, const char* name) {
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::string chooseLanguage(Platform& io) {
  Framebuffer& fb = io.display();
  fb.printText(1, 21, "VANTIRO", 15);
  // The notice line (52 characters) covers the title.
  fb.printText(1, 12, "        VANTIRO  -  Smith chart matching workbench  ", 15);
  fb.printText(15, 14, "Language/Linguaggio   I=Italiano E=English", 15);
  for (;;) {
    const std::string k = io.waitKey();
    if (k == "I" || k == "i") return "I";
    if (k == "E" || k == "e") return "E";
  }
}

void startUp(ProgramState& st, Platform& io, const std::string& dir, const StartChoice& start) {
  Framebuffer& fb = io.display();
  // 1..3 and 7..9: the tables, constants and start values are those the
  // record is made with (the field declarations of core/fields_*.h).
  // 4..6: screen, constant-Q curves, legend images.
  fb.setMode();
  buildQCurves(st);
  makeLegendImages(st, fb);
  // 10, 11: configuration and keyboard repeat.
  readConfigFile(st, joinPath(dir, "vtr.cfg"));
  if (st.typematicStart < 32) io.setKeyRepeat(st.typematicStart);
  // 12: language and message strings.
  const std::string& lc = st.langCode;
  // (The signature the design is checked against is set in step 15.)
  st.netSignature = kNetSignature;
  const bool withDesign = startsWithDesign(st, start);
  if (lc != "i" && lc != "I" && lc != "e" && lc != "E")
    st.langCode =
        withDesign && (start.language == "I" || start.language == "E") ? start.language : chooseLanguage(io);
  fb.clearScreen();
  if (st.langCode == "i") st.langCode = "I";
  if (st.langCode == "e") st.langCode = "E";
  fillMessages(st.messages, st.langCode);
  // 13..15: points per arc, chart frame, net signature.
  st.ptsPerArcNew = st.ptsPerArcSet;
  st.ptsPerArcDrawn = st.ptsPerArcNew;
  drawChartFrame(fb);
  st.netSignature = kNetSignature;
  // 16..19: title screen, grid picture, wait for a key.
  showHelpText(st, fb);
  fb.printText(24, 2, st.messages.msgPleaseWait, 15);
  loadGridPicture(st, joinPath(dir, "vtr.pic"));
  io.beep();
  fb.printText(24, 2, st.messages.msgPressKey, 15);
  if (!withDesign) io.waitKey();
}

void startNewNetwork(ProgramState& st, Platform& io, bool askOperatingPoint) {
  Framebuffer& fb = io.display();
  // 1, 2: new-network values, cleared screen with the chart frame.
  resetForNewNetwork(st);
  fb.resetViewport();
  const int pal7 = fb.palette(7);
  fb.setMode();
  fb.setPalette(7, pal7);  // display colour of attribute 7 survives (help text)
  drawChartFrame(fb);
  // 3..5: Z0 and f0, list header, key legend and no selection.
  if (askOperatingPoint) {
    enterZ0(st, io);
    enterF0(st, io);
  }
  fb.printText(12, 60, st.messages.msgListHeader, 14);
  fb.setTextColour(15);
  showKeyLegend(st, fb);
  deselectElement(st, fb);
  // 6..8: marker images, Z grid with its legend, cursor.
  makeMarkerImages(st, fb);
  toggleGridLayer(st, fb, 0);
  drawInitialCursor(st, fb);
  // 9..12: function keys, bottom line, automatic-tuning exclusions, palette.
  io.enableFunctionKeys(true);
  fb.printText(25, 61, st.messages.msgQuitHelp, 14);
  fb.setTextColour(15);
  st.noAutoFlag.fill(0);
  st.noAutoCount = 0;
  setPaletteChecked(fb, 1, st.palGridZ);
  setPaletteChecked(fb, 2, st.palGridY);
  setPaletteChecked(fb, 4, st.palGridR);
  setPaletteChecked(fb, 8, st.palGridQ);
}

int runProgram(ProgramState& st, Platform& io, const std::string& dir, const StartChoice& start) {
  startUp(st, io, dir, start);
  // A design to start with: the new network without the Z0 and f0 prompts,
  // then the design as ctrl-R opens it. Text that is no net file gets the
  // prompts after all.
  bool opened = false;
  if (startsWithDesign(st, start)) {
    startNewNetwork(st, io, false);
    opened = openNetText(st, io, start.netText);
  }
  for (;;) {
    if (!opened) startNewNetwork(st, io);
    opened = false;
    if (runMainLoop(st, io) == LoopExit::Quit) break;
  }
  if (st.typematicExit < 32) io.setKeyRepeat(st.typematicExit);
  return 0;
}

}  // namespace vtr
