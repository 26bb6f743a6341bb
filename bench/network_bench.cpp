// Evaluation of an 8-element mixed chain (two lines, a stub, lumped
// elements and a transformer), drawing included: every evaluation erases the
// previous arcs and end marker by exclusive-or and draws the new ones.
#include <benchmark/benchmark.h>

#include "core/program_state.h"
#include "network/network_evaluation.h"
#include "platform/framebuffer.h"

namespace {

void setUpMixedChain(vtr::ProgramState& st, double pointsPerArc) {
  struct Elem {
    char kind;
    double value;
    char connection;
    double aux0, aux1, aux2;
  };
  const Elem elems[] = {
      {'Z', 10, 'S', 15, 0, 0},  {'L', 0.05, 'S', 0, 0, 0},   {'T', 0.3, '0', 75, 0.66, 0.5},
      {'C', 22, 'P', 0, 0, 0},   {'T', 0.12, '4', 50, 0.8, 0.1}, {'M', 1.4, ' ', 0, 0, 0},
      {'T', 0.45, '0', 60, 0.7, 0.2}, {'L', 0.12, 'P', 0, 0, 0},
  };
  st.z0Ohm = 50;
  st.f0Mhz = 100;
  st.nodeGamma[0] = {0.3, -0.4, 1};
  int k = 0;
  for (const Elem& e : elems) {
    ++k;
    st.elemData[k] = {static_cast<double>(e.kind), e.value, static_cast<double>(e.connection), 0, 0, 0};
    st.elemAux[k] = {e.aux0, e.aux1, e.aux2};
  }
  st.elemCount = k;
  st.evalFrom = 1;
  st.evalTo = k;
  st.ptsPerArcSet = st.ptsPerArcNew = st.ptsPerArcDrawn = pointsPerArc;
  st.dotYellow = vtr::SavedRect{1, 1, {14}, {}};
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
