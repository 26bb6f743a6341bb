// A design as the values an evaluation reads.
#include "rf/design.h"

namespace vtr {

StartPoint startPointOf(const Design& d) {
  StartPoint s;
  s.mode = d.start.mode;
  s.unit = d.start.unit;
  s.value1 = d.start.value1;
  s.value2 = d.start.value2;
  s.tableX = d.start.tableX;
  s.reactance = d.start.reactance;
  s.susceptance = d.start.susceptance;
  s.gamma = d.start.gamma;
  s.table = &d.table;
  s.rows = d.tableRows;
  // get() adds no owner, so replacing d.measured can free the load while s still points to it.
  s.measured = d.measured.get();
  return s;
}

// Mode, unit, value2 and the load stay as d has them; value1 goes back because in mode 6 it holds
// the R interpolated at f0, not a typed value.
void storeStartPoint(const StartPoint& s, Design& d) {
  d.start.value1 = s.value1;
  d.start.tableX = s.tableX;
  d.start.reactance = s.reactance;
  d.start.susceptance = s.susceptance;
  d.start.gamma = s.gamma;
}

ChainModel chainModel(const Design& d, double points) {
  ChainModel m;
  m.evalTo = d.elementCount;
  m.elements = d.elements;
  m.nodes = d.storedNodes;
  m.outGamma = d.storedOut;
  m.z0Ohm = d.z0Ohm;
  m.lightSpeed = d.lightSpeed;
  m.points = points;
  m.start = startPointOf(d);
  return m;
}

}  // namespace vtr
