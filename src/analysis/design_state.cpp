// A chain model as the fields of the program state.
#include "analysis/design_state.h"

#include "state/design_mapping.h"

namespace vtr {

void storeChainDesign(ProgramState& st, const ChainModel& m, double f0Mhz) {
  // The lines a net file holds, as the engine forms them
  // (rf/net_file_format.h), then what the record keeps beside them.
  NetFileRecord lines = netRecordOf(st);
  storeChainDesignLines(m, f0Mhz, lines);
  applyNetRecord(lines, st);
  st.lightSpeed = m.lightSpeed;
  const StartPoint& s = m.start;
  if (s.mode == 6) {
    if (s.table != nullptr) st.loadTable = *s.table;
    st.loadRows = s.rows;
    st.zsTableX = s.tableX;
  } else {
    st.startReactance = s.reactance;
    st.startSusceptance = s.susceptance;
  }
  st.gammaRe = s.gamma.re;
  st.gammaIm = s.gamma.im;
  // The nodes as the evaluation at f0 leaves them.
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
