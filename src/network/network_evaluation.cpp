// Network evaluation: walks the element chain from evalFrom to evalTo,
// erasing each element's old arc before drawing the new one, and forms the
// Q penalty of the evaluated nodes.
#include "network/network_evaluation.h"

#include "chart/coordinate_map.h"
#include "chart/path_display.h"
#include "core/error_policy.h"
#include "network/element_samples.h"

namespace vtr {

// [SECTION] Conversions

Complex gammaToZ(Complex gamma, Complex previous) {
  const double gr = gamma.re, gi = gamma.im;
  double d = 0;
  assignIfFinite(d, gi * gi + (1 - gr) * (1 - gr));
  assignIfFinite(previous.re, ((1 - gr * gr) - gi * gi) / d);
  assignIfFinite(previous.im, 2 * gi / d);
  return previous;
}

Complex zToY(Complex z, Complex previous) {
  const double r = z.re, x = z.im;
  double m = 0;
  assignIfFinite(m, r * r + x * x);
  assignIfFinite(previous.re, r / m);
  assignIfFinite(previous.im, -x / m);
  return previous;
}

Complex zToGamma(Complex z, Complex previous) {
  const double r = z.re, x = z.im;
  double e = 0;
  assignIfFinite(e, (1 + r) * (1 + r) + x * x);
  assignIfFinite(previous.re, ((x * x + r * r) - 1) / e);
  assignIfFinite(previous.im, 2 * x / e);
  return previous;
}

Complex yToGamma(Complex y, Complex previous) {
  const double g = y.re, b = y.im;
  double e = 0;
  assignIfFinite(e, (1 + g) * (1 + g) + b * b);
  assignIfFinite(previous.re, -((b * b + g * g) - 1) / e);
  assignIfFinite(previous.im, -2 * b / e);
  return previous;
}

// [SECTION] Q penalty

double qPenaltyTerm(Complex gamma, double z0Ohm, double qWeight, double previous) {
  const double gr = gamma.re, gi = gamma.im;
  double d = 0;
  assignIfFinite(d, (1 - gr) * (1 - gr) + gi * gi);
  // Node impedance R + jX in ohm; at Gamma = 1 (open) R stands for infinity.
  double r = 0, x = 0;
  if (d == 0) {
    r = 1E+23;
    x = 0;
  } else {
    assignIfFinite(r, (1 - (gi * gi + gr * gr)) * z0Ohm / d);
    assignIfFinite(x, 2 * z0Ohm * gi / d);
  }
  // Admittance G + jB; at a zero impedance both stand for zero.
  double s = 0;
  assignIfFinite(s, r * r + x * x);
  double g = 0, b = 0;
  if (s != 0) {
    assignIfFinite(g, r / s);
    assignIfFinite(b, -x / s);
  } else {
    g = 9.99999E-24;
    b = 9.99999E-24;
  }
  // (B/G)^2 * qWeight, that is Q^2 weighted; fails when G = 0 (R = 0 on the rim)
  const double q = b / g;
  assignIfFinite(previous, q * q * qWeight);
  return previous;
}

// [SECTION] Sample loop

Complex nudgedInputGamma(Complex node) {
  if (node.re == 1) node.re = 1 - 1E-12;
  if (node.re == -1) node.re = -1 + 1E-12;
  return node;
}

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
