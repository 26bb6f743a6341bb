// vtr-eval's evaluation alone, without writing any output: the 8-element
// chain of the peer script over 100 000 frequencies (arguments: worker
// threads, 0 = all cores, and exact or fast), all cores against one thread
// at small sizes, a tolerance yield of 10 000 copies over 201 frequencies,
// and the peer script's own figures (numpy, scikit-rf) measured in the same
// run so the ratios compare like with like. Then vtr-eval as a program,
// writing a Touchstone file: its time and its peak memory.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/eval/peer_chain.h"
#include "io/net_file.h"
#include "rf/chain_response.h"
#include "rf/response_sweep.h"
#include "rf/tolerance_yield.h"
#include "rf/uniform_random.h"
#include "state/design_mapping.h"

namespace {

constexpr std::size_t kPeerPoints = 100'000;

void BM_VtrEvalPeerChain(benchmark::State& state) {
  auto st = std::make_unique<vtr::ProgramState>();
  vtr::test::setUpPeerChain(*st);
  const vtr::ChainModel model = vtr::chainModel(*st, 1);
  const std::vector<double> f = vtr::frequenciesByPoints(1, 30, kPeerPoints);
  const int threads = static_cast<int>(state.range(0));
  const auto math = state.range(1) != 0 ? vtr::BlockMath::Fast : vtr::BlockMath::Exact;
  for (auto _ : state) {
    std::vector<vtr::Complex> gamma = vtr::sweepInputGamma(model, f, threads, {}, vtr::kNeverStop, math);
    benchmark::DoNotOptimize(gamma.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPeerPoints));
  state.counters["us_per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kPeerPoints) * 1E-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["threads"] = vtr::workerCount(threads);
}
// Arguments: threads, then 0 exact or 1 fast.
BENCHMARK(BM_VtrEvalPeerChain)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// All cores against one thread at small sizes: points (10^3, 10^4, 10^5),
// then threads (1 or 0 = all cores).
void BM_VtrEvalThreadsBySize(benchmark::State& state) {
  auto st = std::make_unique<vtr::ProgramState>();
  vtr::test::setUpPeerChain(*st);
  const vtr::ChainModel model = vtr::chainModel(*st, 1);
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<double> f = vtr::frequenciesByPoints(1, 30, n);
  const int threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::vector<vtr::Complex> gamma = vtr::sweepInputGamma(model, f, threads);
    benchmark::DoNotOptimize(gamma.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_VtrEvalThreadsBySize)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_VtrEvalYield10000x201(benchmark::State& state) {
  auto st = std::make_unique<vtr::ProgramState>();
  vtr::test::setUpPeerChain(*st);
  const vtr::ChainModel model = vtr::chainModel(*st, 1);
  const std::vector<double> f = vtr::frequenciesByPoints(8, 12, 201);
  const vtr::Tolerances tol{5, 5, 5, 2, 2, 1};
  for (auto _ : state) {
    std::uint64_t rng = vtr::kRandomSeed;
    const vtr::YieldResult y = vtr::toleranceYield(model, tol, 10'000, f, 2, 0, rng);
    benchmark::DoNotOptimize(y.passing);
  }
}
BENCHMARK(BM_VtrEvalYield10000x201)->Unit(benchmark::kMillisecond)->UseRealTime();

// vtr-eval on all cores writing the peer chain's Touchstone file of N
// points (10^6: the time, against numpy's evaluation alone; 10^7: the peak
// resident memory, which the streamed output keeps bounded).
void BM_VtrEvalTouchstoneFile(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vtr-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto st = std::make_unique<vtr::ProgramState>();
  st->netSignature = vtr::kNetSignature;
  vtr::test::setUpPeerChain(*st);
  const std::string net = (dir / "peer.vtr").string(), out = (dir / "peer.s1p").string();
  std::ofstream(net, std::ios::binary) << vtr::formatNetFile(*st);
  const std::string points = std::to_string(state.range(0));
  std::vector<std::string> args = {VTR_EVAL_PROGRAM, net,    "--from", "1", "--to", "30",
                                   "--points",       points, "--s1p",  out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  long peakKb = 0;
  bool ok = true;
  for (auto _ : state) {
    // The last iteration's file is removed untimed: dropping its pages is
    // the file system's work of replacing a file, not of writing one.
    state.PauseTiming();
    std::filesystem::remove(out);
    state.ResumeTiming();
    pid_t pid = 0;
    ok = ok && posix_spawn(&pid, VTR_EVAL_PROGRAM, nullptr, nullptr, argv.data(), environ) == 0;
    int status = 0;
    struct rusage use {};
    ok = ok && ::wait4(pid, &status, 0, &use) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    peakKb = std::max(peakKb, use.ru_maxrss);
  }
  std::filesystem::remove_all(dir);
  if (!ok) {
    state.SkipWithError("vtr-eval failed");
    return;
  }
  state.counters["peak_rss_mb"] = static_cast<double>(peakKb) * 1024 / 1E6;
}
BENCHMARK(BM_VtrEvalTouchstoneFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VtrEvalTouchstoneFile)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The peer script over the same 100 000 frequencies; its microseconds per
// point as counters. Skipped when the script or its Python modules are not
// there.
void BM_PeerChainScript(benchmark::State& state) {
  const std::filesystem::path script = std::filesystem::path(VTR_SOURCE_DIR) / "tools" / "peer_chain.py";
  double buildSolve = 0, cascade = 0, numpy = 0;
  bool ok = std::filesystem::exists(script);
  for (auto _ : state) {
    if (!ok) break;
    const std::string cmd =
        "/usr/bin/python3 " + script.string() + " --points " + std::to_string(kPeerPoints) + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ok = p != nullptr;
    if (!ok) break;
    char line[256];
    int found = 0;
    while (std::fgets(line, sizeof line, p)) {
      const std::string s = line;
      const std::size_t at = s.rfind("us/point");
      if (at == std::string::npos) continue;
      const std::size_t num = s.find_last_not_of(' ', at - 1);
      const std::size_t start = s.find_last_of(' ', num);
      const double v = std::atof(s.substr(start + 1, num - start).c_str());
      if (s.find("build and solve") != std::string::npos) buildSolve = v, ++found;
      if (s.find("cascade") != std::string::npos) cascade = v, ++found;
      if (s.find("numpy") != std::string::npos) numpy = v, ++found;
    }
    ok = pclose(p) == 0 && found == 3;
  }
  if (!ok) {
    state.SkipWithError("the peer script or python3-numpy / python3-scikit-rf is missing");
    return;
  }
  state.counters["skrf_build_solve_us_per_point"] = buildSolve;
  state.counters["skrf_cascade_us_per_point"] = cascade;
  state.counters["numpy_us_per_point"] = numpy;
}
BENCHMARK(BM_PeerChainScript)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

namespace {

// The same chain one frequency at a time through the scalar evaluation
// (chainInputGamma), which the block evaluation equals bit for bit: what
// the blocks gain.
void BM_PeerChainScalarPerFrequency(benchmark::State& state) {
  auto st = std::make_unique<vtr::ProgramState>();
  vtr::test::setUpPeerChain(*st);
  const vtr::ChainModel model = vtr::chainModel(*st, 1);
  const std::vector<double> f = vtr::frequenciesByPoints(1, 30, kPeerPoints);
  std::vector<vtr::Complex> gamma(f.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.size(); ++i) gamma[i] = vtr::chainInputGamma(model, f[i]);
    benchmark::DoNotOptimize(gamma.data());
  }
  state.counters["us_per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kPeerPoints) * 1E-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerChainScalarPerFrequency)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
