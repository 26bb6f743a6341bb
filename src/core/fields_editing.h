// Editing and tuning state: the numeric entry field, the tuning step and
// the keys of the current main-loop pass.
#pragma once

#include "core/state_types.h"

namespace vtr {

struct EditingFields {
  // --- numeric entry field ---
  double entryRow = 0, entryCol0 = 0;
  double entryColMax = 79;              // limit column, kept for the whole run
  std::string entryText;
  double entryValue = 0;

  // --- tuning ---
  int16 tuneStep = 100;
  int16 tuneStepSaved = 100;

  // --- main loop pass ---
  std::string keyText;                  // "", one character, or NUL + scan code
  double keyScan = 0;
  int16 mouseDx = 0, mouseDy = 0;       // mouseDy positive upwards
  int16 mouseButtons = 0;
  std::string answerKey;

  template <class V>
  void visitFields(V&& v) {
    v("entryRow", entryRow); v("entryCol0", entryCol0); v("entryColMax", entryColMax);
    v("entryText", entryText); v("entryValue", entryValue); v("tuneStep", tuneStep);
    v("tuneStepSaved", tuneStepSaved); v("keyText", keyText); v("keyScan", keyScan);
    v("mouseDx", mouseDx); v("mouseDy", mouseDy); v("mouseButtons", mouseButtons);
    v("answerKey", answerKey);
  }
};

}  // namespace vtr
