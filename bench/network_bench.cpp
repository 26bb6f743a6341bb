// Evaluation of an 8-element mixed chain (two lines, a stub, lumped
// elements and a transformer), drawing included: every evaluation erases the
// previous arcs and end marker by exclusive-or and draws the new ones.
#include <benchmark/benchmark.h>

#include "../tests/network/network_test_support.h"
#include "core/program_state.h"
#include "network/network_evaluation.h"
#include "platform/framebuffer.h"

namespace {

using vtr::test::Elem;

// Start point at gamma = 0.3 - j0.4, Z0 = 50 ohm, f0 = 100 MHz.
void setUpMixedChain(vtr::ProgramState& st, double pointsPerArc) {
  const vtr::test::Cx zStart = vtr::test::impedanceOf({0.3, -0.4});
  vtr::test::setUpChain(st, zStart,
                        {{'Z', 10, 'S', 15}, {'L', 0.05, 'S'}, {'T', 0.3, '0', 75, 0.66, 0.5},
                         {'C', 22, 'P'}, {'T', 0.12, '4', 50, 0.8, 0.1}, {'M', 1.4, ' '},
                         {'T', 0.45, '0', 60, 0.7, 0.2}, {'L', 0.12, 'P'}},
                        pointsPerArc);
  st.dotYellow = vtr::SavedRect{1, 1, {14}, {}};  // the end-marker image
}

void BM_EvaluateMixedChain(benchmark::State& state) {
  vtr::ProgramState st;
  vtr::Framebuffer fb;
  setUpMixedChain(st, static_cast<double>(state.range(0)));
  for (auto _ : state) {
    st.evalFrom = 1;
    vtr::evaluateNetwork(st, fb);
    benchmark::DoNotOptimize(st.outGamma);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EvaluateMixedChain)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
