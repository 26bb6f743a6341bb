// Cursor steps, mouse movement and the cursor part of a main-loop pass.
#include "chart/cursor.h"

#include <algorithm>
#include <cstdlib>

#include "chart/point_quantities.h"
#include "chart/xor_primitives.h"
#include "core/function_keys.h"
#include "editing/start_impedance.h"

namespace vtr {

namespace {

// Scan codes of the arrow keys.
constexpr int kKeyUp = 72, kKeyDown = 80, kKeyLeft = 75, kKeyRight = 77;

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

int16 toInt16(int v) { return static_cast<int16>(std::clamp(v, -32768, 32767)); }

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

bool runCursorPass(ProgramState& st, Platform& io) {
  // 1. The key, if any; an extended key is NUL + scan code.
  st.keyText = io.pollKey();
  st.keyScan = st.keyText.size() == 2 ? static_cast<unsigned char>(st.keyText[1]) : 0;
  // 2. The mouse; vertical motion is made positive upwards.
  const MouseMotion m = io.readMouseMotion();
  st.mouseDx = toInt16(m.dx);
  st.mouseDy = toInt16(-m.dy);
  st.mouseButtons = toInt16(io.readMouseButtons());
  // 3. Motion with the left button down moves the cursor; other motion is lost.
  if ((st.mouseDx != 0 || st.mouseDy != 0) && (st.mouseButtons & 1) != 0) {
    moveCursorByMouse(st, io);
    st.cursorMoved = 1;
    return true;
  }
  // 4. The right button sets the start point at the cursor (every pass it is held).
  if ((st.mouseButtons & 2) != 0) setStartAtCursor(st, io);
  // 5. Arrow keys.
  Framebuffer& fb = io.display();
  const int code = static_cast<int>(st.keyScan);
  if (code == kKeyUp || code == kKeyDown || code == kKeyLeft || code == kKeyRight) {
    if (code == kKeyUp) cursorUp(st, fb);
    if (code == kKeyDown) cursorDown(st, fb);
    if (code == kKeyLeft) cursorLeft(st, fb);
    if (code == kKeyRight) cursorRight(st, fb);
    st.cursorMoved = 1;
    return true;
  }
  // 6. Movement has stopped: read out once; a key of this pass is dropped.
  if (st.cursorMoved == 1) {
    st.cursorMoved = 0;
    showCursorPoint(st, fb);
    return true;
  }
  // 7. The key goes on to the command dispatch.
  return false;
}

}  // namespace vtr
