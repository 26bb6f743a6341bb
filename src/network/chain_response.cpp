// The chain at one frequency, nodes only.
#include "network/chain_response.h"

#include "network/element_samples.h"
#include "network/network_evaluation.h"

namespace vtr {

// Takes a snapshot of the program state, which evaluateChain walks at one given frequency, leaving
// both model and state unchanged. chainInputGamma runs that walk and keeps just the last evaluated
// node.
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

void evaluateChain(const ChainModel& m, double f0Mhz, ChainNodes& out) {
  out.nodes = m.nodes;
  out.outGamma = m.outGamma;
  out.last = 0;
  StartPoint start = m.start;
  // Otherwise node 0 keeps the gamma stored in the model.
  if (startPointAtF0(start, f0Mhz, m.z0Ohm)) out.nodes[0] = start.gamma;
  const EvalConditions conditions{f0Mhz, m.z0Ohm, m.lightSpeed};
  forEachEvaluatedElement(1, m.evalTo, [&](int k) {
    const auto row = static_cast<std::size_t>(k);
    Complex& node = out.nodes[row];
    // Element k starts from node k - 1, so that node must be final first. Each sample overwrites
    // the one before; without samples the stored node stays.
    elementSamples(m.elements[row], nudgedInputGamma(out.nodes[row - 1]), conditions, m.points,
                   [&](int, Complex gamma) {
                     out.outGamma = gamma;
                     node = gamma;
                   });
    out.last = k;
  });
}

Complex chainInputGamma(const ChainModel& m, double f0Mhz) {
  ChainNodes n;
  evaluateChain(m, f0Mhz, n);
  // With no element evaluated, last is 0 and this is the start node.
  return n.nodes[static_cast<std::size_t>(n.last)];
}

}  // namespace vtr
