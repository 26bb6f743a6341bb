// The cursor read-out and the first drawing of the cursor.
#include "editing/cursor_point.h"

#include "chart/coordinate_map.h"
#include "chart/xor_primitives.h"
#include "editing/element_editor.h"
#include "network/point_quantities.h"

namespace vtr {

void showCursorPoint(ProgramState& st, Framebuffer& fb) {
  fb.printText(25, 60, " ", 15);
  // Skipped at 9: selectNextElement arrives here with that value and prints the star itself.
  if (st.selElem != 9) deselectElement(st, fb);
  const Complex g = chartToGamma(st.cursorX, st.cursorY);
  // autoTune takes this pair as its target.
  st.gammaRe = g.re;
  st.gammaIm = g.im;
  computePointQuantities(st, fb);
}

void drawInitialCursor(ProgramState& st, Framebuffer& fb) {
  // Drawn by XOR, so a second call at the same position would erase it.
  xorPixel(fb, st.cursorX, st.cursorY, 15);
  showCursorPoint(st, fb);
}

}  // namespace vtr
