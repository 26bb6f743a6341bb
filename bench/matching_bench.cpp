// Matching synthesis as vtr-match runs it for one load: the closed forms,
// each network as the evaluation's chain model, and its sweep for the SWR <= 2
// band (with and without the worst SWR over a band of 401 frequencies).
#include <benchmark/benchmark.h>

#include <optional>

#include "rf/broadband_optimiser.h"
#include "rf/match_chain.h"
#include "rf/match_sweep.h"
#include "rf/matching_synthesis.h"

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

namespace {

// vtr-match --optimise's whole search: every ladder of up to four parts
// for 200 ohm in parallel with 10 pF, Z0 = 50, over 300..500 MHz (101
// frequencies). Argument: worker threads (0 = all cores).
void BM_BroadbandSearchUpTo4(benchmark::State& state) {
  vtr::BroadbandOptions o;
  o.f1Mhz = 300;
  o.f2Mhz = 500;
  o.maxParts = 4;
  o.load.model = vtr::LoadModel{true, 200, std::nullopt, 10};
  o.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const vtr::BroadbandResult r = vtr::optimiseBroadband(o);
    benchmark::DoNotOptimize(r.networks.data());
    state.counters["ladders"] = static_cast<double>(r.networks.size());
    state.counters["frequencies"] = static_cast<double>(r.fMhz.size());
  }
}
BENCHMARK(BM_BroadbandSearchUpTo4)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
