// Undo and redo: the history's values put back and drawn.
#include "app/design_undo.h"

#include <optional>

#include "chart/chart_frame.h"
#include "chart/path_display.h"
#include "chart/xor_primitives.h"
#include "editing/element_editor.h"
#include "editing/load_file.h"
#include "editing/number_field.h"
#include "editing/path_redraw.h"
#include "io/net_commands.h"

namespace vtr {

namespace {

// The design `d` in place of the present one: the path and start marker
// taken off by exclusive-or, the design's values, then what a loaded net
// file shows (Z0 and f0, the list, no selection, the start impedance in
// the status rectangle, the start point at f0 and the whole path).
void showDesign(ProgramState& st, Platform& io, const DesignSnapshot& d) {
  Framebuffer& fb = io.display();
  erasePath(st, fb);
  if (st.nodeGamma[0][2] == 1) xorBoxMarker(fb, st.arcPixels[0][0], st.arcPixels[1][0]);
  restoreSnapshot(d, st);
  if (st.nodeGamma[0][2] == 1) xorBoxMarker(fb, st.arcPixels[0][0], st.arcPixels[1][0]);
  // Nothing of a tuning stroke stays pending: the whole path is drawn here,
  // and later evaluations end with the chain (no range without elements).
  st.reevalPending = 0;
  st.tuneLowest = 0;
  st.evalFrom = st.elemCount >= 1 ? 1 : 0;
  st.evalTo = st.elemCount;

  fb.resetViewport();
  showOperatingValue(fb, 1, st.z0Ohm, " Ohm");
  showOperatingValue(fb, 2, st.f0Mhz, " MHz");
  setChartViewport(fb);
  showElementList(st, fb);
  if (st.selElem != 9) deselectElement(st, fb);
  st.selPointMode = 0;
  if (st.nodeGamma[0][2] == 1) {
    showStartImpedanceStatus(st, fb);
    st.promptSaved = 1;  // later prompts give the status back
  } else {
    clearPrompt(st, fb);
  }
  redrawPath(st, io);
  noteF0OutsideData(st, fb);
}

void step(ProgramState& st, Platform& io, bool forwards) {
  DesignHistory& h = st.designHistory;
  const DesignSnapshot now = snapshotOf(st);
  const std::optional<DesignSnapshot> d = forwards ? h.redo(now) : h.undo(now);
  if (!d) {
    io.beep();
    return;
  }
  showDesign(st, io, *d);
  // The redraw recomputes a start point that follows f0: the design as
  // drawn is the present.
  h.settle(snapshotOf(st));
}

}  // namespace

void recordDesignStep(ProgramState& st, const std::string& runKey) {
  st.designHistory.record(snapshotOf(st), runKey);
}

void catchUpDesign(ProgramState& st) { st.designHistory.catchUp(snapshotOf(st)); }

void undoDesign(ProgramState& st, Platform& io) { step(st, io, false); }
void redoDesign(ProgramState& st, Platform& io) { step(st, io, true); }

}  // namespace vtr
