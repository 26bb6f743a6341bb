// The engine's value of a design: the operating point (Z0, f0 and the speed
// of light the line formulas read), the start load in each of its forms,
// the chain of elements, and the nodes an evaluation starts from. It holds
// everything an evaluation reads, so an evaluation of a Design gives the
// bits the workbench's own evaluation gives; it holds nothing of the screen
// (the shown values, the start marker's pixel: the net file keeps those,
// rf/net_file_format.h).
#pragma once

#include <array>
#include <memory>

#include "core/state_types.h"
#include "rf/chain_response.h"
#include "rf/element_formulas.h"
#include "rf/measured_load.h"
#include "rf/start_point.h"

namespace vtr {

// The start load (node 0), by its mode:
//   0 a reflection coefficient (typed, or taken at the cursor);
//   1 an impedance R + jX (unit 'X') or an admittance G + jB (unit 'B'), fixed;
//   2, 3 an impedance R with C (pF) or L (uH) in series, following f0;
//   4, 5 an admittance G with C or L in parallel, following f0;
//   6 the load table (or the measured load, when one is held) at f0.
struct DesignStart {
  double mode = 0;
  char unit = 0;           // 'X', 'B', 'C', 'L'; 0 for none
  double value1 = 0;       // R ohm or G S (mode 6: R interpolated at f0)
  double value2 = 0;       // X ohm, B S, C pF or L uH as typed
  double tableX = 0;       // mode 6: X interpolated at f0
  double reactance = 0;    // X at f0 of the impedance forms
  double susceptance = 0;  // B at f0 of the admittance forms
  // The start point's reflection coefficient as last formed: a recomputation
  // at a new frequency that fails keeps it (the workbench's reading point).
  Complex gamma{};
};

struct Design {
  double z0Ohm = 50;
  double f0Mhz = 1;
  double lightSpeed = 299.792;  // m*MHz, as the line formulas take it

  DesignStart start;
  // The load a mode-6 start follows: rows 1..tableRows of MHz, R and X ohm,
  // or, when `measured` is set, every point of a Touchstone file instead.
  LoadTable table{};
  double tableRows = 0;
  std::shared_ptr<const MeasuredLoad> measured;

  // Elements 1..elementCount (at most 8); row 0 is unused. A row above the
  // count keeps what it held: the net file writes every row.
  double elementCount = 0;
  std::array<ElementValues, kChainRows> elements{};
  // The elements the automatic tuning leaves alone.
  std::array<bool, kChainRows> excludedFromTuning{};

  // The nodes as the last evaluation at f0 left them (row 0 the start
  // point), and the last sample it stored. An evaluation starts from these:
  // an element whose kind or connection none of the formulas takes keeps
  // the node its row holds, and the last sample stays where no element
  // stores one, so the stored values are part of the design's result.
  std::array<Complex, kChainRows> storedNodes{};
  Complex storedOut{};
};

// The start point's inputs in `d` (the table and the measured load referred
// to, not copied: `d` must outlive the value), and the values a
// recomputation changed written back.
StartPoint startPointOf(const Design& d);
void storeStartPoint(const StartPoint& s, Design& d);

// The model of `d` evaluated with `points` points per arc (1, as the sweep
// does, or the user's points per arc). The load table is referred to: `d`
// must outlive the model.
ChainModel chainModel(const Design& d, double points = 1);

}  // namespace vtr
