// Evaluation of an 8-element mixed chain (two lines, a stub, lumped
// elements and a transformer), drawing included: every evaluation erases the
// previous arcs and end marker by exclusive-or and draws the new ones.
#include <benchmark/benchmark.h>

#include "mixed_chain.h"
#include "network/network_evaluation.h"
#include "platform/framebuffer.h"
#include "state/program_state.h"

namespace {

using vtr::bench::setUpMixedChain;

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
