// The main loop. One pass, in this order:
//   1. poll a key without waiting (keyText, keyScan)
//   2. read the mouse (mouseDx, mouseDy positive upwards, mouseButtons)
//   3. motion with the left button: move the cursor, end the pass
//   4. right button: set the start point at the cursor, go on
//   5. arrow key: one cursor step, end the pass
//   6. the cursor has stopped: read it out, end the pass (the key is dropped)
//   7. command key: run it and end the pass ("?" goes on)
//   8. (the help screen of "?" has run in step 7)
//   9. deferred evaluation after key tuning
// Marked function keys are serviced before the pass and between its steps.
// The design is recorded for undo after every command and function key.
// After a pass that left nothing for the next one the picture is shown and
// the loop waits for input.
#include "app/main_loop.h"

#include <algorithm>

#include "app/command_table.h"
#include "app/design_undo.h"
#include "app/function_keys.h"
#include "chart/cursor.h"
#include "editing/cursor_point.h"
#include "editing/start_impedance.h"
#include "io/net_commands.h"
#include "network/network_evaluation.h"
#include "network/point_quantities.h"

namespace vtr {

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

namespace {

constexpr int kKeyUp = 72, kKeyDown = 80, kKeyRight = 77, kKeyLeft = 75;

int16 clampInt16(long v) { return static_cast<int16>(std::clamp(v, -32768L, 32767L)); }

// A cursor move ends a run of tuning strokes (the next stroke is a step
// of its own); the start point dragged along by the held right button
// stays one step.
void endRunUnlessHeld(ProgramState& st) {
  if ((st.mouseButtons & 2) == 0) st.designHistory.endRun();
}

PassResult resultOf(CommandOutcome o) {
  if (o == CommandOutcome::NewNetwork) return PassResult::NewNetwork;
  if (o == CommandOutcome::Quit) return PassResult::Quit;
  return PassResult::Continue;
}

}  // namespace

PassResult runMainLoopPass(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  auto between = [&] { serviceFunctionKeys(st, io); };
  // A new network ("r") is one step; the first design of the run is where
  // the history begins.
  catchUpDesign(st);
  between();

  // A request to close the window is the "q" command.
  if (io.takeCloseRequest()) return resultOf(quitCommand(st, io, 0));
  // A net file opened from outside: what ctrl-R does with it; a file that
  // is no net file (any more) gets the beep.
  if (const std::string path = io.takeOpenRequest(); !path.empty()) {
    if (!openNetFile(st, io, path)) io.beep();
    recordDesignStep(st);
    return PassResult::Continue;
  }

  // 1. Key.
  st.keyText = io.pollKey();
  st.keyScan = st.keyText.size() == 2 ? static_cast<unsigned char>(st.keyText[1]) : 0;
  between();

  // 2. Mouse.
  const MouseMotion m = io.readMouseMotion();
  st.mouseDx = clampInt16(m.dx);
  st.mouseDy = clampInt16(-static_cast<long>(m.dy));
  st.mouseButtons = clampInt16(io.readMouseButtons());
  between();

  // 3. Dragging with the left button moves the cursor; a key of this pass is lost.
  if ((st.mouseDx != 0 || st.mouseDy != 0) && (st.mouseButtons & 1) != 0) {
    moveCursorByMouse(st, io);
    st.cursorMoved = 1;
    endRunUnlessHeld(st);
    return PassResult::Continue;
  }
  between();

  // 4. The right button sets the start point, on every pass while it is held.
  if ((st.mouseButtons & 2) != 0) {
    setStartAtCursor(st, io);
    recordDesignStep(st, kRightButtonRun);  // held: one step
    between();
  } else {
    st.designHistory.endRun(kRightButtonRun);
  }

  // 5. Arrow keys.
  const int scan = static_cast<int>(st.keyScan);
  if (scan == kKeyUp || scan == kKeyDown || scan == kKeyRight || scan == kKeyLeft) {
    if (scan == kKeyUp) cursorUp(st, fb);
    if (scan == kKeyDown) cursorDown(st, fb);
    if (scan == kKeyRight) cursorRight(st, fb);
    if (scan == kKeyLeft) cursorLeft(st, fb);
    st.cursorMoved = 1;
    endRunUnlessHeld(st);
    return PassResult::Continue;
  }
  between();

  // 6. The first pass after the cursor stopped reads it out and does nothing else.
  if (st.cursorMoved == 1) {
    st.cursorMoved = 0;
    showCursorPoint(st, fb);
    return PassResult::Continue;
  }
  between();

  // 7, 8. Command keys.
  if (const CommandEntry* cmd = findCommand(st.keyText)) {
    const CommandOutcome outcome = cmd->run(st, io, cmd->arg);
    recordDesignStep(st, cmd->tuning ? st.keyText : std::string());
    if (outcome != CommandOutcome::GoOn) return resultOf(outcome);
    between();
  } else if (!st.keyText.empty()) {
    st.designHistory.endRun();  // an ignored key still comes between two strokes
  }

  // 9. The evaluation that key tuning deferred, from the lowest element
  // changed since the last one.
  if (st.reevalPending == 1) {
    st.reevalPending = 0;
    if (st.tuneLowest >= 1 && st.tuneLowest < st.evalFrom) st.evalFrom = st.tuneLowest;
    st.tuneLowest = 0;
    evaluateNetwork(st, fb);
  }
  return PassResult::Continue;
}

namespace {

// What follows a pass that goes on (see runMainLoop).
void finishPass(ProgramState& st, Platform& io) {
  // A moved cursor's readouts and key tuning's evaluation come in the next
  // pass: the picture waits for them, so the frame shown after a tuning key
  // is the one with the new path.
  if (st.cursorMoved == 1 || st.reevalPending == 1) return;
  io.present();
  if (io.functionKeyMarks() != 0) return;  // served at the start of the next pass
  // The held right button sets the start point on every pass: the passes
  // go on at the pace of polls.
  io.waitForInput((st.mouseButtons & 2) != 0 ? kSecondsPerWaitedPoll : kNoTimeLimit);
}

}  // namespace

LoopExit runMainLoop(ProgramState& st, Platform& io) {
  for (;;) {
    const PassResult r = runMainLoopPass(st, io);
    if (r == PassResult::Continue) finishPass(st, io);
    if (r == PassResult::Quit) return LoopExit::Quit;
    if (r == PassResult::NewNetwork) {
      // Nothing of the old network stays pending for the new one.
      st.reevalPending = 0;
      st.tuneLowest = 0;
      return LoopExit::NewNetwork;
    }
  }
}

}  // namespace vtr
