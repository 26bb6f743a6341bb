/*
 * Evaluates the chain once for its nodes, then runs each element again from the node before it to
 * collect its samples.
 */
#include "rf/chain_path.h"

#include "rf/element_samples.h"

namespace vtr {

ChainPath chainPath(const ChainModel& m, double f0Mhz) {
  // evaluateChain's nodes, keeping every sample on the way.
  ChainNodes nodes;
  evaluateChain(m, f0Mhz, nodes);
  ChainPath path;
  path.start = nodes.nodes[0];
  const EvalConditions conditions{f0Mhz, m.z0Ohm, m.lightSpeed};
  forEachEvaluatedElement(1, m.evalTo, [&](int k) {
    const auto row = static_cast<std::size_t>(k);
    // Added even when the element yields no sample, so arcs[k - 1] stays element k's.
    std::vector<Complex>& arc = path.arcs.emplace_back();
    elementSamples(m.elements[row], nudgedInputGamma(nodes.nodes[row - 1]), conditions, m.points,
                   [&](int, Complex gamma) { arc.push_back(gamma); });
  });
  return path;
}

}  // namespace vtr
