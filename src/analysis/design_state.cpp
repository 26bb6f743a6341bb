// A chain model as the fields of the program state.
#include "analysis/design_state.h"

#include "chart/coordinate_map.h"
#include "core/error_policy.h"
#include "editing/start_impedance.h"

namespace vtr {

void storeChainDesign(ProgramState& st, const ChainModel& m, double f0Mhz) {
  st.z0Ohm = m.z0Ohm;
  st.f0Mhz = f0Mhz;
  st.lightSpeed = m.lightSpeed;
  const StartPoint& s = m.start;
  if (s.mode == 6) {
    st.zsForm = "F";
    if (s.table != nullptr) st.loadTable = *s.table;
    st.loadRows = s.rows;
    st.zsTableX = s.tableX;
  } else {
    const bool admittance = s.mode == 4 || s.mode == 5 || (s.mode == 1 && s.unit == 'B');
    st.zsForm = admittance ? "A" : "I";
    st.zsUnit = std::string(1, s.unit);
    st.zsValue2 = s.value2;
    st.startReactance = s.reactance;
    st.startSusceptance = s.susceptance;
  }
  st.zsMode = s.mode;
  st.zsValue1 = s.value1;
  nudgeStartImpedance(st);
  st.gammaRe = s.gamma.re;
  st.gammaIm = s.gamma.im;
  const int n = toWhole(m.evalTo, 0, 8).value_or(0);
  for (int k = 1; k <= n; ++k) {
    const auto row = static_cast<std::size_t>(k);
    const ElementValues& e = m.elements[row];
    st.elemData[row] = {e.kind, e.value, e.connection, 0, 0, 0};
    st.elemAux[row] = {e.aux0, e.aux1, e.aux2};
  }
  st.elemCount = n;
  // The start marker and the nodes as the evaluation at f0 leaves them.
  const ChartPoint at = gammaToChart(s.gamma.re, s.gamma.im);
  st.nodeGamma[0] = {s.gamma.re, s.gamma.im, 1};
  st.arcPixels[0][0] = at.x;
  st.arcPixels[1][0] = at.y;
  st.evalFrom = 1;
  st.evalTo = st.elemCount;
  ChainNodes nodes;
  evaluateChain(m, f0Mhz, nodes);
  for (int k = 1; k <= nodes.last; ++k) {
    const auto row = static_cast<std::size_t>(k);
    st.nodeGamma[row] = {nodes.nodes[row].re, nodes.nodes[row].im, 1};
  }
  st.outGamma = nodes.outGamma;
}

void storeMatchDesign(ProgramState& st, const MatchProblem& p, const MatchLoad& load,
                      const std::vector<ElementValues>& chain) {
  storeChainDesign(st, matchChainModel(p, load, chain), p.f0Mhz);
  // A Touchstone load: every point kept, shared with the design.
  if (load.measured) st.measuredLoad = load.measured;
}

}  // namespace vtr
