// The evaluation benchmark of the web program, called from the page (or the
// browser test) as Module._vtr_bench_evaluate(pointsPerArc, iterations): the
// 8-element mixed chain of bench/network_bench.cpp, evaluated with its
// drawing `iterations` times. Returns microseconds per evaluation, so the
// figure compares directly with BM_EvaluateMixedChain of the native build.
#include <emscripten.h>

#include <memory>

#include "../tests/network/network_test_support.h"
#include "core/program_state.h"
#include "network/network_evaluation.h"
#include "platform/framebuffer.h"

extern "C" EMSCRIPTEN_KEEPALIVE double vtr_bench_evaluate(int pointsPerArc, int iterations) {
  if (iterations < 1 || pointsPerArc < 1) return -1;
  auto st = std::make_unique<vtr::ProgramState>();
  auto fb = std::make_unique<vtr::Framebuffer>();
  // Start point at gamma = 0.3 - j0.4, Z0 = 50 ohm, f0 = 100 MHz.
  const vtr::test::Cx zStart = vtr::test::impedanceOf({0.3, -0.4});
  vtr::test::setUpChain(*st, zStart,
                        {{'Z', 10, 'S', 15}, {'L', 0.05, 'S'}, {'T', 0.3, '0', 75, 0.66, 0.5},
                         {'C', 22, 'P'}, {'T', 0.12, '4', 50, 0.8, 0.1}, {'M', 1.4, ' '},
                         {'T', 0.45, '0', 60, 0.7, 0.2}, {'L', 0.12, 'P'}},
                        pointsPerArc);
  st->dotYellow = vtr::SavedRect{1, 1, {14}, {}};  // the end-marker image
  const double start = emscripten_get_now();
  for (int i = 0; i < iterations; ++i) {
    st->evalFrom = 1;
    vtr::evaluateNetwork(*st, *fb);
  }
  return (emscripten_get_now() - start) * 1000.0 / iterations;
}
