// The one record of the whole run. Created per run (a test builds a fresh
// one) and passed by reference; functions take the smallest part they need.
// Field names are the program's own (elemCount, nodeGamma, f0Mhz, ...), so
// every subsystem reads them flat: st.elemCount, st.cursorX.
#pragma once

#include "rf/engine_constants.h"
#include "state/fields_analysis.h"
#include "state/fields_calculator.h"
#include "state/fields_chart.h"
#include "state/fields_editing.h"
#include "state/fields_io.h"
#include "state/fields_network.h"
#include "state/fields_settings.h"

namespace vtr {

struct ProgramState : NetworkFields,
                      ChartFields,
                      EditingFields,
                      SettingsFields,
                      AnalysisFields,
                      CalculatorFields,
                      IoFields {
  // Visits every field with its name, for the state dump.
  template <class V>
  void visitFields(V&& v) {
    NetworkFields::visitFields(v);
    ChartFields::visitFields(v);
    EditingFields::visitFields(v);
    SettingsFields::visitFields(v);
    AnalysisFields::visitFields(v);
    CalculatorFields::visitFields(v);
    IoFields::visitFields(v);
  }
};

// Applies the new-network values (at start and after a confirmed "r"):
// circle idle, f0 = 1, no prompt saved, empty chain, no start point, drawn
// flags cleared, cursor at the chart centre. Element tables, the start
// impedance form, the calculator, the tuning step and points per arc stay.
void resetForNewNetwork(ProgramState& st);

}  // namespace vtr
