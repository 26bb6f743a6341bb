// The program record read into the engine's values and back.
#include "state/design_mapping.h"

#include <algorithm>

#include "core/error_policy.h"

namespace vtr {

// The brace list follows the member order of ElementValues: kind, value, connection, then the
// three auxiliary values. applyDesign writes the same columns back, so the two must change
// together.
ElementValues elementValues(const NetworkFields& net, int k) {
  const auto& d = net.elemData[static_cast<std::size_t>(k)];
  const auto& a = net.elemAux[static_cast<std::size_t>(k)];
  return ElementValues{d[0], d[1], d[2], a[0], a[1], a[2]};
}

StartPoint startPointOf(const ProgramState& st) {
  StartPoint s;
  s.mode = st.zsMode;
  // The engine takes the unit as one character; an empty or longer string becomes 0, which
  // applyDesign turns into an empty string.
  s.unit = st.zsUnit.size() == 1 ? st.zsUnit[0] : '\0';
  s.value1 = st.zsValue1;
  s.value2 = st.zsValue2;
  s.tableX = st.zsTableX;
  s.reactance = st.startReactance;
  s.susceptance = st.startSusceptance;
  s.gamma = Complex{st.gammaRe, st.gammaIm};
  // The table and the measured load are referred to, not copied. The start point is therefore
  // usable only while st lives and keeps its present measured load.
  s.table = &st.loadTable;
  s.rows = st.loadRows;
  s.measured = st.measuredLoad.get();
  return s;
}

// Writes back only part of what startPointOf reads. Mode, unit and value2 stay as they are in the
// record, which is why applyDesign sets those three itself.
void storeStartPoint(const StartPoint& s, ProgramState& st) {
  st.zsValue1 = s.value1;
  st.zsTableX = s.tableX;
  st.startReactance = s.reactance;
  st.startSusceptance = s.susceptance;
  st.gammaRe = s.gamma.re;
  st.gammaIm = s.gamma.im;
}

Design designFromState(const ProgramState& st) {
  Design d;
  d.z0Ohm = st.z0Ohm;
  d.f0Mhz = st.f0Mhz;
  d.lightSpeed = st.lightSpeed;
  const StartPoint s = startPointOf(st);
  // The start goes into the design without the pointers of StartPoint; the table, its row count
  // and the measured load are handed over as members of the design.
  d.start = DesignStart{s.mode, s.unit, s.value1, s.value2, s.tableX, s.reactance, s.susceptance, s.gamma};
  d.table = st.loadTable;
  d.tableRows = st.loadRows;
  d.measured = st.measuredLoad;
  d.elementCount = st.elemCount;
  for (int k = 0; k < kChainRows; ++k) {
    const auto row = static_cast<std::size_t>(k);
    d.elements[row] = elementValues(st, k);
    d.storedNodes[row] = Complex{st.nodeGamma[row][0], st.nodeGamma[row][1]};
    // The flag column may have fewer slots than the chain has rows, so rows beyond it keep the
    // default. Only a flag of exactly 1 excludes an element.
    if (row < st.noAutoFlag.size()) d.excludedFromTuning[row] = st.noAutoFlag[row] == 1;
  }
  d.storedOut = st.outGamma;
  return d;
}

void applyDesign(const Design& d, ProgramState& st) {
  st.z0Ohm = d.z0Ohm;
  st.f0Mhz = d.f0Mhz;
  st.lightSpeed = d.lightSpeed;
  st.zsMode = d.start.mode;
  st.zsUnit = d.start.unit == 0 ? std::string() : std::string(1, d.start.unit);
  st.zsValue2 = d.start.value2;
  StartPoint s = startPointOf(d);
  storeStartPoint(s, st);
  st.loadTable = d.table;
  st.loadRows = d.tableRows;
  st.measuredLoad = d.measured;
  st.elemCount = d.elementCount;
  int excluded = 0;
  for (int k = 0; k < kChainRows; ++k) {
    const auto row = static_cast<std::size_t>(k);
    const ElementValues& e = d.elements[row];
    st.elemData[row][0] = e.kind;
    st.elemData[row][1] = e.value;
    st.elemData[row][2] = e.connection;
    st.elemAux[row] = {e.aux0, e.aux1, e.aux2};
    st.nodeGamma[row][0] = d.storedNodes[row].re;
    st.nodeGamma[row][1] = d.storedNodes[row].im;
    // Row 0 is passed over, so its flag in the record stays as it was. The sum covers the same
    // slots as the recount in restoreSnapshot, which keeps noAutoCount in step with the flags
    // whichever way a design comes in.
    if (row >= 1 && row < st.noAutoFlag.size()) {
      st.noAutoFlag[row] = d.excludedFromTuning[row] ? 1 : 0;
      excluded += st.noAutoFlag[row];
    }
  }
  st.noAutoCount = static_cast<int16>(excluded);
  st.outGamma = d.storedOut;
}

ChainModel chainModel(const ProgramState& st, double points) {
  // The model of the state's design, its load table referred to in `st`
  // (the Design copy is gone when this returns).
  ChainModel m = chainModel(designFromState(st), points);
  // Without this the model's start would still refer to the table of the temporary design. The
  // model returned must not outlive st.
  m.start = startPointOf(st);
  return m;
}

NetFileRecord netRecordOf(const ProgramState& st) {
  NetFileRecord r;
  r.f0Mhz = st.f0Mhz;
  r.z0Ohm = st.z0Ohm;
  r.elemCount = st.elemCount;
  r.zsMode = st.zsMode;
  r.evalFrom = st.evalFrom;
  r.evalTo = st.evalTo;
  r.selPointMode = st.selPointMode;
  r.zsUnit = st.zsUnit;
  r.zsValue2 = st.zsValue2;
  r.zsValue1 = st.zsValue1;
  r.zsGammaMag = st.zsGammaMag;
  r.zsGammaDeg = st.zsGammaDeg;
  r.zsForm = st.zsForm;
  r.zsShow2 = st.zsShow2;
  r.zsShow1 = st.zsShow1;
  // The whole row of node 0 is taken, its set flag included, while the pixel is gathered from
  // column 0 of the two rows of arcPixels.
  r.startNode = st.nodeGamma[0];
  r.startPixel = {st.arcPixels[0][0], st.arcPixels[1][0]};
  r.calcA1 = st.calcA1;
  r.calcA2 = st.calcA2;
  r.calcB1 = st.calcB1;
  r.calcB2 = st.calcB2;
  r.calcModeB = st.calcModeB;
  r.calcModeA = st.calcModeA;
  r.calcOp = st.calcOp;
  r.elemAux = st.elemAux;
  r.elemData = st.elemData;
  return r;
}

// The reverse of netRecordOf, field by field. The load table, the measured load, the exclusion
// flags and the start reactance and susceptance are not in the record r, so st keeps those it had.
void applyNetRecord(const NetFileRecord& r, ProgramState& st) {
  st.f0Mhz = r.f0Mhz;
  st.z0Ohm = r.z0Ohm;
  st.elemCount = r.elemCount;
  st.zsMode = r.zsMode;
  st.evalFrom = r.evalFrom;
  st.evalTo = r.evalTo;
  st.selPointMode = r.selPointMode;
  st.zsUnit = r.zsUnit;
  st.zsValue2 = r.zsValue2;
  st.zsValue1 = r.zsValue1;
  st.zsGammaMag = r.zsGammaMag;
  st.zsGammaDeg = r.zsGammaDeg;
  st.zsForm = r.zsForm;
  st.zsShow2 = r.zsShow2;
  st.zsShow1 = r.zsShow1;
  st.nodeGamma[0] = r.startNode;
  st.arcPixels[0][0] = r.startPixel[0];
  st.arcPixels[1][0] = r.startPixel[1];
  st.calcA1 = r.calcA1;
  st.calcA2 = r.calcA2;
  st.calcB1 = r.calcB1;
  st.calcB2 = r.calcB2;
  st.calcModeB = r.calcModeB;
  st.calcModeA = r.calcModeA;
  st.calcOp = r.calcOp;
  st.elemAux = r.elemAux;
  st.elemData = r.elemData;
}

void drawToleranceCopy(NetworkFields& net, const NetworkFields& nominal, const Tolerances& tol,
                       std::uint64_t& rngState) {
  // elemCount is a double: one that gives no whole number counts as 0, and the clamp keeps the
  // loop within rows 1 to 8.
  const int count = std::clamp(toWhole(net.elemCount, 0, 8).value_or(0), 0, 8);
  for (int k = 1; k <= count; ++k) {
    const auto row = static_cast<std::size_t>(k);
    // Each draw starts from the nominal element, not from the one in net, so repeated draws into
    // the same net do not pile up their deviations. Only value and aux0 are written; kind,
    // connection and the other auxiliary values of net must already be those of the nominal
    // network.
    ElementValues e = elementValues(nominal, k);
    drawElementCopy(e, e, tol, rngState);
    net.elemData[row][1] = e.value;
    net.elemAux[row][0] = e.aux0;
  }
}

}  // namespace vtr
