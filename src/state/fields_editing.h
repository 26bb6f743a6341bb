// Editing and tuning state: the numeric entry field, the tuning step and
// the keys of the current main-loop pass.
#pragma once

#include <memory>

#include "core/state_types.h"
#include "rf/measured_load.h"
#include "state/design_history.h"

namespace vtr {

struct EditingFields {
  // --- numeric entry field ---
  double entryRow = 0, entryCol0 = 0;
  double entryColMax = 79;  // limit column, kept for the whole run
  std::string entryText;
  double entryValue = 0;

  // --- element editor: answer texts kept for the whole run ---
  std::string auxText0;  // last reactance or line-impedance text
  std::string auxText1;  // last velocity-factor text
  std::string auxText2;  // last attenuation text

  // --- start impedance ---
  double loadRows = 0;  // rows 1..loadRows of loadTable came from the last load file
  // The last Touchstone load file, every point of it; empty after an .inp
  // file. Shared: copies of the state (net files, the tools' candidates)
  // refer to the one set of points. Not in the state dump: a file's data,
  // not state to check by name.
  std::shared_ptr<const MeasuredLoad> measuredLoad;
  SavedRect outsideNoteUnder;   // what the note "f0 outside the data" covers on row 22
  double startReactance = 0;    // ohm, last reactance computed for the start point
  double startSusceptance = 0;  // siemens, likewise for the admittance form

  // --- tuning ---
  int16 tuneStep = 100;
  int16 tuneStepSaved = 100;
  double tuneLowest = 0;  // lowest element tuned since the last deferred evaluation (0 = none)

  // --- main loop pass ---
  std::string keyText;  // "", one character, or NUL + scan code
  double keyScan = 0;
  int16 mouseDx = 0, mouseDy = 0;  // mouseDy positive upwards
  int16 mouseButtons = 0;
  std::string answerKey;
  int16 fkeyBusy = 0;  // bit n-1 set while the command of F n runs

  // --- undo and redo of design changes (not in the state dump: a history,
  // not state to check by name) ---
  DesignHistory designHistory;

  template <class V>
  void visitFields(V&& v) {
    v("entryRow", entryRow);
    v("entryCol0", entryCol0);
    v("entryColMax", entryColMax);
    v("entryText", entryText);
    v("entryValue", entryValue);
    v("tuneStep", tuneStep);
    v("tuneStepSaved", tuneStepSaved);
    v("tuneLowest", tuneLowest);
    v("keyText", keyText);
    v("keyScan", keyScan);
    v("mouseDx", mouseDx);
    v("mouseDy", mouseDy);
    v("mouseButtons", mouseButtons);
    v("answerKey", answerKey);
    v("fkeyBusy", fkeyBusy);
    v("auxText0", auxText0);
    v("auxText1", auxText1);
    v("auxText2", auxText2);
    v("loadRows", loadRows);
    v("startReactance", startReactance);
    v("startSusceptance", startSusceptance);
    v("outsideNoteUnder", outsideNoteUnder);
  }
};

}  // namespace vtr
