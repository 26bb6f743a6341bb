/*
 * Empties the chain by its count alone: the old gammas stay in nodeGamma, and just the drawn flag,
 * column 2, is zeroed.
 */
#include "state/program_state.h"

#include "state/screen_layout.h"

namespace vtr {

void resetForNewNetwork(ProgramState& st) {
  st.circleState = 0;
  st.f0Mhz = 1;
  st.promptSaved = 0;
  st.elemCount = 0;
  st.evalFrom = 0;
  st.evalTo = 0;
  st.selPointMode = 0;
  st.zsMode = 0;
  for (auto& row : st.nodeGamma) row[2] = 0;
  st.cursorX = kChartCentreX;
  st.cursorY = kChartCentreY;
}

}  // namespace vtr
