// Cursor steps, mouse movement and the cursor part of a main-loop pass.
#include "chart/cursor.h"

#include <cstdlib>

#include "chart/point_quantities.h"
#include "chart/xor_primitives.h"
#include "core/function_keys.h"
#include "editing/start_impedance.h"

namespace vtr {

namespace {

// Moves the cursor by (dx, dy) if `allowed`: the cursor pixel is removed at
// the old place and drawn at the new one. The mark position follows the
// cursor in every case.
void step(ProgramState& st, Framebuffer& fb, bool allowed, double dx, double dy) {
  if (allowed) {
    placeSprite(fb, st.dotWhite, st.cursorX, st.cursorY);
    st.cursorX += dx;
    st.cursorY += dy;
    placeSprite(fb, st.dotWhite, st.cursorX, st.cursorY);
  }
  st.markX = st.cursorX;
  st.markY = st.cursorY;
}


}  // namespace

// The cursor stays in the box of the unit circle: 2..466 by 1..345.
void cursorUp(ProgramState& st, Framebuffer& fb) { step(st, fb, st.cursorY - 1 > 0, 0, -1); }
void cursorDown(ProgramState& st, Framebuffer& fb) { step(st, fb, st.cursorY + 1 < 346, 0, 1); }
void cursorLeft(ProgramState& st, Framebuffer& fb) { step(st, fb, st.cursorX - 1 > 1, -1, 0); }
void cursorRight(ProgramState& st, Framebuffer& fb) { step(st, fb, st.cursorX + 1 < 467, 1, 0); }

void moveCursorByMouse(ProgramState& st, Platform& io) {
  // One mickey is one pixel; horizontal first, then vertical (dy > 0 is up).
  const int dx = st.mouseDx, dy = st.mouseDy;
  auto steps = [&](int n, void (*move)(ProgramState&, Framebuffer&)) {
    for (int i = 0; i < n; ++i) {
      move(st, io.display());
      serviceFunctionKeys(st, io);
    }
  };
  if (dx < 0) steps(-dx, cursorLeft);
  if (dx > 0) steps(dx, cursorRight);
  if (dy < 0) steps(-dy, cursorDown);
  if (dy > 0) steps(dy, cursorUp);
}

void drawInitialCursor(ProgramState& st, Framebuffer& fb) {
  xorPixel(fb, st.cursorX, st.cursorY, 15);
  showCursorPoint(st, fb);
}

}  // namespace vtr
