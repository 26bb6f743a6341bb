// Network evaluation: walks the element chain from evalFrom to evalTo,
// erasing each element's old arc before drawing the new one, and forms the
// Q penalty of the evaluated nodes.
#include "network/network_evaluation.h"

#include "chart/coordinate_map.h"
#include "chart/path_display.h"
#include "core/error_policy.h"
#include "rf/element_samples.h"
#include "state/design_mapping.h"

namespace vtr {

// [SECTION] Sample loop

Complex elementInputGamma(const NetworkFields& net, int k) {
  const auto& node = net.nodeGamma[static_cast<std::size_t>(k - 1)];
  return nudgedInputGamma(Complex{node[0], node[1]});
}

void storeSample(ProgramState& st, Framebuffer& fb, int k, int i, Complex gamma) {
  st.outGamma = gamma;
  auto& node = st.nodeGamma[static_cast<std::size_t>(k)];
  node[0] = gamma.re;
  node[1] = gamma.im;
  const ChartPoint p = gammaToChart(gamma.re, gamma.im);
  // A position that cannot be formed keeps the previous sample's.
  double x = st.endPixX, y = st.endPixY;
  assignIfFinite(x, p.x);
  assignIfFinite(y, p.y);
  plotArcPoint(st, fb, k, i, x, y);
  st.endPixX = x;
  st.endPixY = y;
}

// [SECTION] Driver

void evaluateNetwork(ProgramState& st, Framebuffer& fb) {
  // The end marker is on the chart exactly while element 1's arc is drawn.
  if (st.nodeGamma[1][2] == 1) toggleEndMarker(st, fb);
  if (st.fullEvalFlag == 1) st.evalFrom = 1;

  st.qPenalty = 0;
  double sum = 0, term = 0, mean = 0;
  const EvalConditions conditions = evalConditions(st);
  forEachEvaluatedElement(st.evalFrom, st.evalTo, [&](int k) {
    auto& drawn = st.nodeGamma[static_cast<std::size_t>(k)][2];
    if (drawn == 0) {
      drawn = 1;  // nothing on the chart to erase
    } else {
      eraseElementArc(st, fb, k);
    }
    elementSamples(elementValues(st, k), elementInputGamma(st, k), conditions, st.ptsPerArcNew,
                   [&](int i, Complex gamma) { storeSample(st, fb, k, i, gamma); });

    term = qPenaltyTerm(st.outGamma, st.z0Ohm, st.qWeight, term);
    if (st.qPenalty < term) st.qPenalty = term;
    assignIfFinite(sum, sum + term);
  });
  // largest weighted Q^2 plus a third of the mean over evalTo nodes
  assignIfFinite(mean, sum / st.evalTo);
  assignIfFinite(st.qPenalty, mean / 3 + st.qPenalty);

  if (st.nodeGamma[1][2] == 0) return;
  toggleEndMarker(st, fb);
  st.markX = st.endPixX;
  st.markY = st.endPixY;
}

}  // namespace vtr
