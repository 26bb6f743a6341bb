// The program record read into the engine's values and back.
#include "state/design_mapping.h"

#include <algorithm>

#include "core/error_policy.h"

namespace vtr {

ElementValues elementValues(const NetworkFields& net, int k) {
  const auto& d = net.elemData[static_cast<std::size_t>(k)];
  const auto& a = net.elemAux[static_cast<std::size_t>(k)];
  return ElementValues{d[0], d[1], d[2], a[0], a[1], a[2]};
}

StartPoint startPointOf(const ProgramState& st) {
  StartPoint s;
  s.mode = st.zsMode;
  s.unit = st.zsUnit.size() == 1 ? st.zsUnit[0] : '\0';
  s.value1 = st.zsValue1;
  s.value2 = st.zsValue2;
  s.tableX = st.zsTableX;
  s.reactance = st.startReactance;
  s.susceptance = st.startSusceptance;
  s.gamma = Complex{st.gammaRe, st.gammaIm};
  s.table = &st.loadTable;
  s.rows = st.loadRows;
  s.measured = st.measuredLoad.get();
  return s;
}

void storeStartPoint(const StartPoint& s, ProgramState& st) {
  st.zsValue1 = s.value1;
  st.zsTableX = s.tableX;
  st.startReactance = s.reactance;
  st.startSusceptance = s.susceptance;
  st.gammaRe = s.gamma.re;
  st.gammaIm = s.gamma.im;
}

ChainModel chainModel(const ProgramState& st, double points) {
  ChainModel m;
  m.evalTo = st.elemCount;
  for (int k = 0; k < kChainRows; ++k) {
    const auto row = static_cast<std::size_t>(k);
    m.elements[row] = elementValues(st, k);
    m.nodes[row] = Complex{st.nodeGamma[row][0], st.nodeGamma[row][1]};
  }
  m.outGamma = st.outGamma;
  m.z0Ohm = st.z0Ohm;
  m.lightSpeed = st.lightSpeed;
  m.points = points;
  m.start = startPointOf(st);
  return m;
}

void drawToleranceCopy(NetworkFields& net, const NetworkFields& nominal, const Tolerances& tol,
                       std::uint64_t& rngState) {
  const int count = std::clamp(toWhole(net.elemCount, 0, 8).value_or(0), 0, 8);
  for (int k = 1; k <= count; ++k) {
    const auto row = static_cast<std::size_t>(k);
    ElementValues e = elementValues(nominal, k);
    drawElementCopy(e, e, tol, rngState);
    net.elemData[row][1] = e.value;
    net.elemAux[row][0] = e.aux0;
  }
}

}  // namespace vtr
