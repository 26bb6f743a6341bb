// Key tuning strokes and the tuning step.
//
// Element stroke (k = 1..8), a = tuneStep / 10000:
//   value' = value * (1 + a)  (up)   or   value * (1 - a)  (down)
// so up then down leaves value * (1 - a^2); a value of 0 stays 0 and the
// sign never changes. f0 stroke: f0' = f0 +- tuneStep / 100 MHz.
#include "editing/key_tuning.h"

#include <string>

#include "chart/path_display.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "editing/element_editor.h"
#include "editing/load_file.h"
#include "editing/number_field.h"
#include "editing/path_redraw.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

enum class Direction { Up, Down };
enum class Target { Value, Aux };

double strokeFactor(const ProgramState& st, Direction d) {
  const double a = static_cast<double>(st.tuneStep) / 10000;
  return d == Direction::Up ? 1 + a : 1 - a;
}

// "+" and "-": f0 moves by the step and the whole path follows at once.
void strokeF0(ProgramState& st, Platform& io, Direction d) {
  Framebuffer& fb = io.display();
  const double step = static_cast<double>(st.tuneStep) / 100;
  assignIfFinite(st.f0Mhz, d == Direction::Up ? st.f0Mhz + step : st.f0Mhz - step);
  showOperatingValue(fb, 2, st.f0Mhz, " MHz");
  // Everything is recomputed here, so no element stays pending.
  st.tuneLowest = 0;
  // Asks for f0 again when it has become exactly 0.
  redrawPath(st, io);
  noteF0OutsideData(st, fb);
}

// With the readouts on a node chosen by F6, they go back to the cursor: the
// star is blanked and the selection stepped from 8, which lands on 9.
void releaseSelectedNode(ProgramState& st, Framebuffer& fb) {
  if (st.selPointMode != 1) return;
  if (const auto sel = toWhole(st.selElem, 1, 9)) fb.printText(*sel + 12, kStarCol, " ", 15);
  st.selElem = 8;
  selectNextElement(st, fb);
}

void stroke(ProgramState& st, Platform& io, int k, Direction d, Target t) {
  st.kElem = k;
  if (k < 0 || k > st.elemCount || k > 8) return;
  if (t == Target::Aux && k < 1) return;
  // A pending range from before this stroke still counts (see below).
  if (st.reevalPending != 1) st.tuneLowest = 0;
  st.reevalPending = 1;
  if (k == 0) {
    strokeF0(st, io, d);
    return;
  }
  Framebuffer& fb = io.display();
  releaseSelectedNode(st, fb);

  const auto row = static_cast<std::size_t>(k);
  double& target = t == Target::Value ? st.elemData[row][1] : st.elemAux[row][0];
  assignIfFinite(target, target * strokeFactor(st, d));
  showElementLine(st, fb, k, t == Target::Value ? ShownValue::Main : ShownValue::Aux);

  // The deferred evaluation starts at the lowest element changed since the
  // last one, so strokes on several elements before it runs leave no arc
  // computed from an old node.
  if (st.tuneLowest < 1 || k < st.tuneLowest) st.tuneLowest = k;
  st.evalFrom = st.tuneLowest;
  st.evalTo = st.elemCount;
}

}  // namespace

void tuneUp(ProgramState& st, Platform& io, int k) { stroke(st, io, k, Direction::Up, Target::Value); }
void tuneDown(ProgramState& st, Platform& io, int k) { stroke(st, io, k, Direction::Down, Target::Value); }
void tuneAuxUp(ProgramState& st, Platform& io, int k) { stroke(st, io, k, Direction::Up, Target::Aux); }
void tuneAuxDown(ProgramState& st, Platform& io, int k) { stroke(st, io, k, Direction::Down, Target::Aux); }

void cycleTuneStep(ProgramState& st, Platform& io) {
  io.beep();
  if (st.tuneStep == 100) {
    st.tuneStep = 10;
  } else if (st.tuneStep == 10) {
    st.tuneStep = 1000;
  } else if (st.tuneStep == 1000) {
    st.tuneStep = 100;
  }
  st.tuneStepSaved = st.tuneStep;
}

}  // namespace vtr
