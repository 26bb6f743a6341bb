// Matching synthesis as vtr-match runs it for one load: the closed forms,
// each network set up in the program state, and its sweep for the SWR <= 2
// band (with and without the worst SWR over a band of 401 frequencies).
#include <benchmark/benchmark.h>

#include <optional>

#include "analysis/matching_synthesis.h"
#include "core/program_state.h"
#include "platform/framebuffer.h"

namespace {

void BM_SynthesiseAndSweep(benchmark::State& state) {
  vtr::MatchProblem p;
  p.loadOhm = {25, -30};  // four L-sections, eight stubs, two quarter-wave
  const vtr::MatchLoad load{p.loadOhm};
  const std::optional<vtr::SweepBand> band =
      state.range(0) != 0 ? std::optional(vtr::SweepBand{95, 105}) : std::nullopt;
  vtr::Framebuffer fb;
  for (auto _ : state) {
    for (const vtr::MatchSolution& s : vtr::allMatches(p)) {
      vtr::ProgramState st;
      vtr::setUpMatchState(st, fb, p, load, s.chain);
      benchmark::DoNotOptimize(vtr::sweepMatch(st, p.f0Mhz, band));
    }
  }
}
BENCHMARK(BM_SynthesiseAndSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
