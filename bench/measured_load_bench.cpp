// A measured load of an analyser's largest sweep, 100 001 points: the
// Touchstone file read from disk and interpolated at 10 000 frequencies,
// and vtr-eval's sweep of the peer chain over 10 000 frequencies on one
// thread with that load against a constant load (the same chain, the start
// impedance fixed). The bounds: under 50 ms to read and interpolate,
// the sweep within twice its cost with a constant load.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/eval/peer_chain.h"
#include "editing/load_file.h"
#include "rf/chain_response.h"
#include "rf/response_sweep.h"
#include "rf/start_point.h"
#include "state/design_mapping.h"

namespace {

constexpr int kFilePoints = 100'001;
constexpr std::size_t kSweepPoints = 10'000;

// 100 001 points from 1 to 30 MHz, Gamma turning round a circle of 0.8,
// written once per run.
const std::string& sweepFile() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "vtr_bench_100001.s1p").string();
    std::ofstream out(p, std::ios::binary);
    out << "! 100 001 points\n# MHz S RI R 50\n";
    char line[96];
    for (int i = 0; i < kFilePoints; ++i) {
      const double f = 1 + 29.0 * i / (kFilePoints - 1), phase = 0.002 * i;
      std::snprintf(line, sizeof line, "%.12g %.12g %.12g\n", f, 0.8 * std::cos(phase),
                    0.8 * std::sin(phase));
      out << line;
    }
    return p;
  }();
  return path;
}

void BM_TouchstoneRead100001AndInterpolate(benchmark::State& state) {
  const std::string& path = sweepFile();
  const std::vector<double> f = vtr::frequenciesByPoints(1, 30, kSweepPoints);
  for (auto _ : state) {
    bool found = false;
    const vtr::TouchstoneData d = vtr::readTouchstoneFile(path, found);
    if (!d.ok() || d.load.points.size() != static_cast<std::size_t>(kFilePoints)) {
      state.SkipWithError("the file was not read whole");
      return;
    }
    double sum = 0;
    for (double x : f) sum += vtr::measuredGammaAt(d.load, x).re;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TouchstoneRead100001AndInterpolate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer chain with the start point as the argument asks: 0 a constant
// load (zsMode 1), 1 the 100 001-point Touchstone load (zsMode 6).
void BM_VtrEvalSweepByLoad(benchmark::State& state) {
  auto st = std::make_unique<vtr::ProgramState>();
  vtr::test::setUpPeerChain(*st);
  if (state.range(0) == 0) {
    st->zsMode = 1;
    st->zsUnit = "X";
    st->zsValue2 = 20;
    st->startReactance = 20;
  } else {
    bool found = false;
    vtr::TouchstoneData d = vtr::readTouchstoneFile(sweepFile(), found);
    st->measuredLoad = std::make_shared<const vtr::MeasuredLoad>(std::move(d.load));
    st->zsMode = 6;
    st->zsForm = "F";
  }
  const vtr::ChainModel model = vtr::chainModel(*st, 1);
  const std::vector<double> f = vtr::frequenciesByPoints(1, 30, kSweepPoints);
  for (auto _ : state) {
    std::vector<vtr::Complex> gamma = vtr::sweepInputGamma(model, f, 1);
    benchmark::DoNotOptimize(gamma.data());
    benchmark::ClobberMemory();
  }
  state.counters["us_per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kSweepPoints) * 1E-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VtrEvalSweepByLoad)
    ->ArgName("touchstone")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
