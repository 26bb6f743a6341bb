// The evaluation benchmark of the web program, called from the page (or the
// browser test) as Module._vtr_bench_evaluate(pointsPerArc, iterations): the
// 8-element mixed chain of the native benchmarks (bench/mixed_chain.h),
// evaluated with its drawing `iterations` times. Returns microseconds per
// evaluation, so the figure compares directly with BM_EvaluateMixedChain of
// the native build.
#include <emscripten.h>

#include <memory>

#include "../bench/mixed_chain.h"
#include "network/network_evaluation.h"
#include "platform/framebuffer.h"
#include "state/program_state.h"

extern "C" EMSCRIPTEN_KEEPALIVE double vtr_bench_evaluate(int pointsPerArc, int iterations) {
  if (iterations < 1 || pointsPerArc < 1 || pointsPerArc > 100) return -1;
  auto st = std::make_unique<vtr::ProgramState>();
  auto fb = std::make_unique<vtr::Framebuffer>();
  vtr::bench::setUpMixedChain(*st, pointsPerArc);
  const double start = emscripten_get_now();
  for (int i = 0; i < iterations; ++i) {
    st->evalFrom = 1;
    vtr::evaluateNetwork(*st, *fb);
  }
  return (emscripten_get_now() - start) * 1000.0 / iterations;
}
