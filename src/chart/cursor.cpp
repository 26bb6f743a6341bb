// Cursor steps: one pixel per arrow key or mickey.
#include "chart/cursor.h"

#include <cstdlib>

#include "chart/xor_primitives.h"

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

}  // namespace vtr
