// Function-key commands and the service of their marks. While the command
// of a key runs, a nested service (from the mouse-drag cursor move or the
// constant-Q toggle) leaves that key's new mark alone, so a command never
// starts again inside itself; the mark is served once it has returned.
#include "app/function_keys.h"

#include "analysis/monte_carlo.h"
#include "app/design_undo.h"
#include "chart/grid_layers.h"
#include "editing/element_editor.h"
#include "editing/key_tuning.h"
#include "editing/start_impedance.h"

namespace vtr {

namespace {

// Sets the busy bit of one key for the duration of its command, also when
// the command is left by an exception (the end of a key script).
class BusyKey {
 public:
  BusyKey(ProgramState& st, int bit) : st_(st), bit_(bit) {
    st_.fkeyBusy = static_cast<int16>(st_.fkeyBusy | bit_);
  }
  ~BusyKey() { st_.fkeyBusy = static_cast<int16>(st_.fkeyBusy & ~bit_); }
  BusyKey(const BusyKey&) = delete;
  BusyKey& operator=(const BusyKey&) = delete;

 private:
  ProgramState& st_;
  int bit_;
};

}  // namespace

void toggleQGrid(ProgramState& st, Platform& io) {
  for (int c = kQFirstColumn; c <= kQLastColumn; ++c) {
    toggleQColumn(st, io.display(), c);
    // Each curve plane is separate, so a grid key serviced here gives the
    // same picture whatever the interleaving.
    serviceFunctionKeys(st, io);
  }
  toggleQLabels(st, io.display());
}

void runFunctionKeyCommand(ProgramState& st, Platform& io, int n) {
  Framebuffer& fb = io.display();
  switch (n) {
    case 1:
      toggleGridLayer(st, fb, 0);
      break;
    case 2:
      toggleGridLayer(st, fb, 1);
      break;
    case 3:
      toggleGridLayer(st, fb, 2);
      break;
    case 4:
      toggleQGrid(st, io);
      break;
    case 5:
      enterF0(st, io);
      break;
    case 6:
      selectNextElement(st, fb);
      break;
    case 7:
      cycleTuneStep(st, io);
      break;
    case 8:
      editElement(st, io);
      break;
    case 9:
      setStartAtCursor(st, io);
      break;
    case 10:
      runMonteCarlo(st, io);
      break;
    default:
      break;
  }
}

void serviceFunctionKeys(ProgramState& st, Platform& io) {
  // A key marked while a command ran (its own, typed ahead, or another one
  // already passed over) is served before the service returns, so that no
  // key typed after it is read first. Each pass runs F1..F10 in order.
  for (bool ran = true; ran;) {
    ran = false;
    for (int n = 1; n <= 10; ++n) {
      const int bit = 1 << (n - 1);
      if (!io.functionKeyMarked(n) || (st.fkeyBusy & bit) != 0) continue;
      io.clearFunctionKeyMark(n);
      BusyKey busy(st, bit);
      runFunctionKeyCommand(st, io, n);
      recordDesignStep(st);  // F5, F8 and F9 change the design
      ran = true;
    }
  }
}

}  // namespace vtr
