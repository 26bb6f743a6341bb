// Matching synthesis as vtr-match runs it for one load: the closed forms,
// each network as the evaluation's chain model, and its sweep for the SWR <= 2
// band (with and without the worst SWR over a band of 401 frequencies).
#include <benchmark/benchmark.h>

#include <optional>

#include "analysis/matching_synthesis.h"

namespace {

void BM_SynthesiseAndSweep(benchmark::State& state) {
  vtr::MatchProblem p;
  p.loadOhm = {25, -30};  // four L-sections, eight stubs, two quarter-wave
  const vtr::MatchLoad load{p.loadOhm};
  const std::optional<vtr::SweepBand> band =
      state.range(0) != 0 ? std::optional(vtr::SweepBand{95, 105}) : std::nullopt;
  for (auto _ : state) {
    for (const vtr::MatchSolution& s : vtr::allMatches(p)) {
      benchmark::DoNotOptimize(vtr::sweepMatch(vtr::matchChainModel(p, load, s.chain), p.f0Mhz, band));
    }
  }
}
BENCHMARK(BM_SynthesiseAndSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
