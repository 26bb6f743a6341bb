// The network being designed: the element chain, nodes and arcs, the
// operating point and the start impedance.
#pragma once

#include "core/state_types.h"
#include "rf/element_kinds.h"

namespace vtr {

struct NetworkFields {
  // --- element chain ---
  double elemCount = 0;             // 0..8
  Table<double, 11, 6> elemData{};  // [k][0] kind, [k][1] value, [k][2] connection
  Table<double, 11, 3> elemAux{};   // Z: [0] X; T: [0] Zl, [1] v, [2] dB/m
  Column<int16, 9> noAutoFlag{};    // 1 = element k excluded from automatic tuning
  int16 noAutoCount = 0;
  double selElem = 9;               // 1..8, or 9 = no element selected
  double kElem = 0;                 // element an edit or tuning step works on (0 = f0)
  double selPointMode = 0;          // 1 = readouts show the node of the selected element
  double evalFrom = 0, evalTo = 0;  // range of the next evaluation
  int16 reevalPending = 0;          // key tuning asked for a deferred evaluation

  // --- nodes and arcs ---
  Table<double, 21, 3> nodeGamma{};    // [k][0..1] gamma after element k, [k][2] drawn flag
  Table<double, 211, 11> arcPixels{};  // [2i][k], [2i+1][k]: chart x, y of point i of element k
  double ptsPerArcSet = 20;
  double ptsPerArcNew = 20;
  double ptsPerArcDrawn = 20;

  // --- evaluation results ---
  Complex outGamma{};               // gamma of the last sample computed
  double endPixX = 0, endPixY = 0;  // unrounded chart position of the path end
  double qPenalty = 0;
  double qWeight = 0;
  double fullEvalFlag = 0;

  // --- operating point ---
  double f0Mhz = 1;
  double z0Ohm = 50;
  double lightSpeed = 299.792;

  // --- start impedance ---
  double zsMode = 0;
  std::string zsForm;
  std::string zsUnit;
  double zsValue1 = 0, zsValue2 = 0;
  double zsShow1 = 0, zsShow2 = 0;
  double zsGammaMag = 0, zsGammaDeg = 0;
  double zsTableX = 0;
  Table<double, 201, 3> loadTable{};  // [row][0] MHz, [1] R, [2] X

  template <class V>
  void visitFields(V&& v) {
    v("elemCount", elemCount);
    v("elemData", elemData);
    v("elemAux", elemAux);
    v("noAutoFlag", noAutoFlag);
    v("noAutoCount", noAutoCount);
    v("selElem", selElem);
    v("kElem", kElem);
    v("selPointMode", selPointMode);
    v("evalFrom", evalFrom);
    v("evalTo", evalTo);
    v("reevalPending", reevalPending);
    v("nodeGamma", nodeGamma);
    v("arcPixels", arcPixels);
    v("ptsPerArcSet", ptsPerArcSet);
    v("ptsPerArcNew", ptsPerArcNew);
    v("ptsPerArcDrawn", ptsPerArcDrawn);
    v("outGamma", outGamma);
    v("endPixX", endPixX);
    v("endPixY", endPixY);
    v("qPenalty", qPenalty);
    v("qWeight", qWeight);
    v("fullEvalFlag", fullEvalFlag);
    v("f0Mhz", f0Mhz);
    v("z0Ohm", z0Ohm);
    v("lightSpeed", lightSpeed);
    v("zsMode", zsMode);
    v("zsForm", zsForm);
    v("zsUnit", zsUnit);
    v("zsValue1", zsValue1);
    v("zsValue2", zsValue2);
    v("zsShow1", zsShow1);
    v("zsShow2", zsShow2);
    v("zsGammaMag", zsGammaMag);
    v("zsGammaDeg", zsGammaDeg);
    v("zsTableX", zsTableX);
    v("loadTable", loadTable);
  }
};

}  // namespace vtr
