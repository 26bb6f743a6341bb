// The undo history of the design: the design as a value (the fields a net
// file holds for the network, with the load behind a table start point and
// the exclusions), and two bounded stacks of such values. The view (grids,
// cursor, marks, circles, selection, readouts) and the calculator's
// operands are no part of the value: undo leaves them as they are.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "core/state_types.h"
#include "rf/measured_load.h"

namespace vtr {

struct ProgramState;

// What undo restores of the design, copied out of the program state (the
// engine's value of a design is rf/design.h; this snapshot holds the shown
// values and the start marker's pixel as well).
struct DesignSnapshot {
  double f0Mhz = 1, z0Ohm = 50;
  // The chain, and which of its elements the automatic tuning leaves alone.
  double elemCount = 0;
  Table<double, 11, 6> elemData{};
  Table<double, 11, 3> elemAux{};
  Column<int16, 9> noAutoFlag{};
  // The start impedance as entered, and the start point it gave:
  // nodeGamma row 0 (re, im, set flag) and its chart pixel.
  double zsMode = 0;
  std::string zsForm, zsUnit;
  double zsValue1 = 0, zsValue2 = 0, zsShow1 = 0, zsShow2 = 0;
  double zsGammaMag = 0, zsGammaDeg = 0, zsTableX = 0;
  double startReactance = 0, startSusceptance = 0;
  double startRe = 0, startIm = 0, startSet = 0;
  double startPixX = 0, startPixY = 0;
  // The load a table start point follows (zsMode 6).
  Table<double, 201, 3> loadTable{};
  double loadRows = 0;
  std::shared_ptr<const MeasuredLoad> measuredLoad;

  friend bool operator==(const DesignSnapshot&, const DesignSnapshot&) = default;
};

// The design fields of `st` as a value, and back (noAutoCount recounted).
// Nothing is drawn.
DesignSnapshot snapshotOf(const ProgramState& st);
void restoreSnapshot(const DesignSnapshot& d, ProgramState& st);

// Steps the undo history keeps; older ones are forgotten.
inline constexpr std::size_t kUndoSteps = 100;

// Two stacks of design values around the present one. A change is recorded
// by comparing the design after a command with the present value; a change
// made by the same run key as the step before (a tuning key held or pressed
// in a row) joins that step instead of making a new one.
class DesignHistory {
 public:
  // After a command: `now` is the design as the command left it, `runKey`
  // the key whose repeats make one step ("" for a command that never
  // joins). The first call only takes `now` as the present. Returns true
  // when a new step was recorded.
  bool record(const DesignSnapshot& now, const std::string& runKey);
  // Between commands: a change made since the last record (a new network
  // started outside the commands) is a step of its own; with no change a
  // run goes on.
  void catchUp(const DesignSnapshot& now) {
    if (!present_ || !(*present_ == now)) record(now, "");
  }
  // Ends the run (another key came between, or, with `key`, the run of
  // that key alone: the button that was held is up).
  void endRun() {
    runKey_.clear();
    runStepped_ = false;
  }
  void endRun(const std::string& key) {
    if (runKey_ == key) endRun();
  }

  // The value to go back to (the present goes onto the redo stack), or
  // nothing when there is no step to undo. `now` is recorded first.
  std::optional<DesignSnapshot> undo(const DesignSnapshot& now);
  // Likewise forwards again.
  std::optional<DesignSnapshot> redo(const DesignSnapshot& now);
  // What the design has become after an undo or redo was applied (the
  // redraw may have recomputed the start point): the new present.
  void settle(const DesignSnapshot& now) { present_ = now; }

  std::size_t undoSteps() const { return undo_.size(); }
  std::size_t redoSteps() const { return redo_.size(); }

 private:
  // Moves the present onto `to` and the back of `from` into the present.
  std::optional<DesignSnapshot> step(std::deque<DesignSnapshot>& from, std::deque<DesignSnapshot>& to,
                                     const DesignSnapshot& now);

  std::optional<DesignSnapshot> present_;
  std::deque<DesignSnapshot> undo_, redo_;  // back = most recent
  std::string runKey_;
  bool runStepped_ = false;  // the run of runKey_ has made its step
};

}  // namespace vtr
