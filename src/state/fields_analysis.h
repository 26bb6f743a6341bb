// State of automatic tuning, MonteCarlo simulation and frequency sweep.
#pragma once

#include <cstdint>

#include "core/state_types.h"
#include "rf/uniform_random.h"

namespace vtr {

struct AnalysisFields {
  // State of the uniform random generator (analysis/uniform_random.h); set
  // once at the start of the run to its seed and never reseeded, so the
  // sequence continues from one MonteCarlo run to the next.
  std::uint64_t randomState = kRandomSeed;

  // Nominal network during a MonteCarlo run: columns 0..2 of elemData and
  // elemAux for rows 1..elemCount, copied at the start and put back at the end.
  Table<double, 11, 3> mcSaveData{};
  Table<double, 11, 3> mcSaveAux{};

  template <class V>
  void visitFields(V&& v) {
    v("randomState", randomState);
    v("mcSaveData", mcSaveData);
    v("mcSaveAux", mcSaveAux);
  }
};

}  // namespace vtr
