// The chain at one frequency, nodes only.
#include "rf/chain_response.h"

#include <algorithm>

#include "rf/chain_block.h"
#include "rf/element_samples.h"
#include "rf/normalised_conversions.h"

namespace vtr {

void evaluateChain(const ChainModel& m, double f0Mhz, ChainNodes& out) {
  out.nodes = m.nodes;
  out.outGamma = m.outGamma;
  out.last = 0;
  StartPoint start = m.start;
  if (startPointAtF0(start, f0Mhz, m.z0Ohm)) out.nodes[0] = start.gamma;
  const EvalConditions conditions{f0Mhz, m.z0Ohm, m.lightSpeed};
  forEachEvaluatedElement(1, m.evalTo, [&](int k) {
    const auto row = static_cast<std::size_t>(k);
    Complex& node = out.nodes[row];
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
  return n.nodes[static_cast<std::size_t>(n.last)];
}

namespace {

// More points per arc than one: the element computations lane by lane,
// sixteen frequencies at a time, so that the processor overlaps their
// independent chains of divisions.
[[gnu::flatten]] void sampledInputGammas(const ChainModel& m, const double* fMhz, Complex* gamma,
                                         std::size_t n) {
  // Per frequency of a block, as evaluateChain keeps them: the node before
  // the element (`in`), and the node the element leaves (its own row of the
  // model's nodes until a sample is stored).
  constexpr std::size_t kBlock = 16;
  for (std::size_t base = 0; base < n; base += kBlock) {
    const std::size_t count = std::min(kBlock, n - base);
    std::array<Complex, kBlock> in{};
    std::array<EvalConditions, kBlock> conditions{};
    for (std::size_t j = 0; j < count; ++j) {
      const double f = fMhz[base + j];
      StartPoint start = m.start;
      in[j] = startPointAtF0(start, f, m.z0Ohm) ? start.gamma : m.nodes[0];
      conditions[j] = EvalConditions{f, m.z0Ohm, m.lightSpeed};
    }
    forEachEvaluatedElement(1, m.evalTo, [&](int k) {
      const auto row = static_cast<std::size_t>(k);
      for (std::size_t j = 0; j < count; ++j) {
        Complex node = m.nodes[row];
        elementSamples(m.elements[row], nudgedInputGamma(in[j]), conditions[j], m.points,
                       [&](int, Complex g) { node = g; });
        in[j] = node;
      }
    });
    // The node of the last element evaluated, or the start point.
    std::copy_n(in.begin(), count, gamma + base);
  }
}

}  // namespace

void chainBlockStart(const ChainModel& m, const double* fMhz, GammaBlock& g) {
  startPointBlock(m.start, m.nodes[0], m.z0Ohm, fMhz, g);
}

void chainBlockElements(const ChainModel& m, const double* fMhz, GammaBlock& g, BlockMath math) {
  const BlockConditions c{fMhz, m.z0Ohm, m.lightSpeed};
  std::array<ElementValues, kChainRows> elements;
  std::array<Complex, kChainRows> stored;
  std::size_t n = 0;
  forEachEvaluatedElement(1, m.evalTo, [&](int k) {
    const auto row = static_cast<std::size_t>(k);
    elements[n] = m.elements[row];
    stored[n++] = m.nodes[row];
  });
  applyChainBlock(elements.data(), stored.data(), n, c, g, math);
}

void chainInputGammas(const ChainModel& m, const double* fMhz, Complex* gamma, std::size_t n,
                      BlockMath math) {
  if (m.points != 1) return sampledInputGammas(m, fMhz, gamma, n);
  // One point per arc: whole blocks of frequencies in structure-of-arrays
  // form; the lanes past the end of a last, partial block repeat its last
  // frequency and are not copied out.
  for (std::size_t base = 0; base < n; base += kChainBlock) {
    const std::size_t count = std::min(kChainBlock, n - base);
    alignas(64) double f[kChainBlock];
    for (std::size_t j = 0; j < kChainBlock; ++j) f[j] = fMhz[base + std::min(j, count - 1)];
    GammaBlock g;
    chainBlockStart(m, f, g);
    chainBlockElements(m, f, g, math);
    for (std::size_t j = 0; j < count; ++j) gamma[base + j] = Complex{g.re[j], g.im[j]};
  }
}

}  // namespace vtr
