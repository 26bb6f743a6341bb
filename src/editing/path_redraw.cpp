// Whole-path redraw and the points-per-arc prompt.
#include "editing/path_redraw.h"

#include <string>

#include "chart/chart_frame.h"
#include "core/error_policy.h"
#include "editing/cursor_point.h"
#include "editing/element_editor.h"
#include "editing/number_field.h"
#include "editing/start_impedance.h"
#include "network/network_evaluation.h"
#include "network/point_quantities.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

// The status box under the prompt rows 22..23, columns 60..80.

// Steps 2 and 3 of redrawPath (f0 is not 0 here).
void redrawAtF0(ProgramState& st, Framebuffer& fb) {
  if (st.zsMode == 0 || st.zsMode == 1) {
    if (st.elemCount >= 1) {
      st.evalFrom = 1;
      st.evalTo = st.elemCount;
      evaluateNetwork(st, fb);
    }
    st.gammaRe = st.nodeGamma[0][0];
    st.gammaIm = st.nodeGamma[0][1];
    if (st.selElem != 9) deselectElement(st, fb);
    computePointQuantities(st, fb);
  } else {
    recomputeStartAtF0(st, fb);
  }
}

}  // namespace

void redrawPath(ProgramState& st, Platform& io) {
  // enterF0 asks for f0 and ends by calling redrawPath again.
  if (st.f0Mhz == 0) {
    enterF0(st, io);
    return;
  }
  redrawAtF0(st, io.display());
}

void redrawPath(ProgramState& st, Framebuffer& fb) {
  if (st.f0Mhz == 0) return;  // f0 can only be asked for with the keyboard
  redrawAtF0(st, fb);
}

void setPointsPerArc(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  savePromptArea(st, fb);
  for (;;) {
    clearPrompt(st, fb);
    printPrompt(fb, st.messages.msgPointsPerArc, "P=", 15);
    st.entryRow = 23;
    st.entryCol0 = 62;
    readNumber(st, io);
    const double v = st.entryValue;
    if (v == 0) break;                    // 0 keeps the setting
    if (!(v >= 1 && v <= 100)) continue;  // out of range: ask again
    // A fraction is rounded to whole points (ties to even), so every arc
    // reaches its element's full value.
    const double n = roundHalfEven(v);
    st.ptsPerArcSet = n;
    st.ptsPerArcNew = n;
    if (st.elemCount == 0) st.ptsPerArcDrawn = n;
    break;
  }
  // The status box goes back whatever it held before the prompt.
  fb.resetViewport();
  fb.putRect(kPromptX0, kPromptY0, st.statusSave);
  setChartViewport(fb);
  if (st.elemCount >= 1) redrawPath(st, io);
}

}  // namespace vtr
