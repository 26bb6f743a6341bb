/*
 * Copies the design out of the program record and back, and keeps the undo and redo stacks of such
 * copies around one present value. A change pushes the old present onto the undo stack and empties
 * the redo stack; undo and redo pass the present from one stack to the other. The history never
 * touches the record itself: the caller applies the value it gets back.
 */
#include "state/design_history.h"

#include "state/program_state.h"

namespace vtr {

DesignSnapshot snapshotOf(const ProgramState& st) {
  DesignSnapshot d;
  d.f0Mhz = st.f0Mhz;
  d.z0Ohm = st.z0Ohm;
  d.elemCount = st.elemCount;
  d.elemData = st.elemData;
  d.elemAux = st.elemAux;
  d.noAutoFlag = st.noAutoFlag;
  d.zsMode = st.zsMode;
  d.zsForm = st.zsForm;
  d.zsUnit = st.zsUnit;
  d.zsValue1 = st.zsValue1;
  d.zsValue2 = st.zsValue2;
  d.zsShow1 = st.zsShow1;
  d.zsShow2 = st.zsShow2;
  d.zsGammaMag = st.zsGammaMag;
  d.zsGammaDeg = st.zsGammaDeg;
  d.zsTableX = st.zsTableX;
  d.startReactance = st.startReactance;
  d.startSusceptance = st.startSusceptance;
  d.startRe = st.nodeGamma[0][0];
  d.startIm = st.nodeGamma[0][1];
  d.startSet = st.nodeGamma[0][2];
  d.startPixX = st.arcPixels[0][0];
  d.startPixY = st.arcPixels[1][0];
  d.loadTable = st.loadTable;
  d.loadRows = st.loadRows;
  d.measuredLoad = st.measuredLoad;
  return d;
}

void restoreSnapshot(const DesignSnapshot& d, ProgramState& st) {
  st.f0Mhz = d.f0Mhz;
  st.z0Ohm = d.z0Ohm;
  st.elemCount = d.elemCount;
  st.elemData = d.elemData;
  st.elemAux = d.elemAux;
  st.noAutoFlag = d.noAutoFlag;
  // The count is no part of the snapshot, so it is formed again from the flags; slot 0 is left
  // out. Flags of 1 in slots 2 and 5 give 2.
  int count = 0;
  for (std::size_t k = 1; k < st.noAutoFlag.size(); ++k) count += st.noAutoFlag[k];
  st.noAutoCount = static_cast<int16>(count);
  st.zsMode = d.zsMode;
  st.zsForm = d.zsForm;
  st.zsUnit = d.zsUnit;
  st.zsValue1 = d.zsValue1;
  st.zsValue2 = d.zsValue2;
  st.zsShow1 = d.zsShow1;
  st.zsShow2 = d.zsShow2;
  st.zsGammaMag = d.zsGammaMag;
  st.zsGammaDeg = d.zsGammaDeg;
  st.zsTableX = d.zsTableX;
  st.startReactance = d.startReactance;
  st.startSusceptance = d.startSusceptance;
  st.nodeGamma[0][0] = d.startRe;
  st.nodeGamma[0][1] = d.startIm;
  st.nodeGamma[0][2] = d.startSet;
  st.arcPixels[0][0] = d.startPixX;
  st.arcPixels[1][0] = d.startPixY;
  st.loadTable = d.loadTable;
  st.loadRows = d.loadRows;
  st.measuredLoad = d.measuredLoad;
}

namespace {

void pushBounded(std::deque<DesignSnapshot>& stack, DesignSnapshot v) {
  stack.push_back(std::move(v));
  while (stack.size() > kUndoSteps) stack.pop_front();
}

}  // namespace

bool DesignHistory::record(const DesignSnapshot& now, const std::string& runKey) {
  // An empty key resets the run even when the stored key is empty too, so two keyless commands in
  // a row make two steps.
  if (runKey.empty() || runKey != runKey_) {
    runKey_ = runKey;
    runStepped_ = false;
  }
  if (!present_) {
    present_ = now;
    return false;
  }
  // Returning before runStepped_ is set lets a run that began with strokes without effect still
  // make its step. With one key giving f0 = 50, 50, 51, 52, the third stroke pushes 50 and the
  // fourth only moves the present to 52.
  if (*present_ == now) return false;
  // A run's later strokes change the present only: undo goes back to
  // before the run's first stroke that changed something.
  if (runStepped_) {
    present_ = now;
    return false;
  }
  pushBounded(undo_, std::move(*present_));
  redo_.clear();
  present_ = now;
  runStepped_ = !runKey_.empty();
  return true;
}

std::optional<DesignSnapshot> DesignHistory::step(std::deque<DesignSnapshot>& from,
                                                  std::deque<DesignSnapshot>& to, const DesignSnapshot& now) {
  // A change not yet recorded is a step of its own first (and clears the
  // redo stack, as every change does).
  record(now, "");
  // The record call above has filled present_ by now, even on a first call. On redo, an unrecorded
  // change has just emptied this stack, so nothing is returned.
  if (from.empty()) return std::nullopt;
  pushBounded(to, std::move(*present_));
  present_ = std::move(from.back());
  from.pop_back();
  return present_;
}

std::optional<DesignSnapshot> DesignHistory::undo(const DesignSnapshot& now) {
  return step(undo_, redo_, now);
}
std::optional<DesignSnapshot> DesignHistory::redo(const DesignSnapshot& now) {
  return step(redo_, undo_, now);
}

}  // namespace vtr
