// The three long runs on the 8-element mixed chain, headless, with their
// prompts answered from the key queue and drawing included: the automatic
// tuning's whole schedule, a MonteCarlo run of 99999 trials and a sweep of
// 10 000 steps with the start impedance from a load table. The counters
// say how much work one run did (evaluations, trials, steps), so a run that
// ended early cannot pass for a fast one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analysis/frequency_sweep.h"
#include "analysis/monte_carlo.h"
#include "chart/chart_frame.h"
#include "editing/auto_tune.h"
#include "mixed_chain.h"
#include "network/network_evaluation.h"
#include "platform/headless/headless_platform.h"
#include "state/message_table.h"
#include "state/program_state.h"

namespace {

// The headless backend, with the polls of a run counted and never a key.
class RunPlatform : public vtr::HeadlessPlatform {
 public:
  std::string pollKeyWhileRunning() override {
    ++runPolls;
    return {};
  }
  long runPolls = 0;
};

// A fresh program state in English: the chart frame, the marker images of
// the start-up, the mixed chain drawn once; and a fresh platform.
struct Bench {
  std::unique_ptr<vtr::ProgramState> owned = std::make_unique<vtr::ProgramState>();
  vtr::ProgramState& st = *owned;
  std::unique_ptr<RunPlatform> io = std::make_unique<RunPlatform>();

  Bench() {
    vtr::fillMessages(st.messages, "E");
    vtr::Framebuffer& fb = io->display();
    fb.setMode();
    vtr::drawChartFrame(fb);
    vtr::bench::setUpMixedChain(st, 20);
    vtr::makeMarkerImages(st, fb);
    vtr::evaluateNetwork(st, fb);
  }
};

// Times `run` on a fresh Bench in every iteration, set up by `prepare`
// outside the timing; gives back the last run's Bench for the counters.
template <class Prepare, class Run>
std::unique_ptr<Bench> timeRuns(benchmark::State& state, Prepare prepare, Run run) {
  std::unique_ptr<Bench> last;
  for (auto _ : state) {
    state.PauseTiming();
    last.reset();
    auto b = std::make_unique<Bench>();
    prepare(*b);
    state.ResumeTiming();
    run(*b);
    benchmark::ClobberMemory();
    state.PauseTiming();
    last = std::move(b);
    state.ResumeTiming();
  }
  return last;
}

// The whole schedule: 7 passes of 30 sweeps over 8 free elements, three
// goal evaluations a trial (5040); the counter gives the sweeps run (210).
// The cursor, the target, stands at the chart centre.
void BM_AutoTuneSchedule(benchmark::State& state) {
  const auto last = timeRuns(
      state, [](Bench&) {}, [](Bench& b) { vtr::autoTune(b.st, *b.io); });
  if (last) state.counters["sweeps"] = static_cast<double>(last->io->runPolls);
}
BENCHMARK(BM_AutoTuneSchedule)->Unit(benchmark::kMillisecond);

// Tolerances (Z, C, L, line length, line impedance, ratio, in percent) that
// keep the cloud well inside the 5000 points of the list, so that every
// trial runs.
void BM_MonteCarlo99999(benchmark::State& state) {
  const auto last = timeRuns(
      state, [](Bench& b) { b.io->queueKeys("5\r5\r5\r2\r2\r2\r99999\r"); },
      [](Bench& b) { vtr::runMonteCarlo(b.st, *b.io); });
  if (!last) return;
  state.counters["trials"] = static_cast<double>(last->io->runPolls);
  state.counters["dots"] = last->st.markCount;
}
BENCHMARK(BM_MonteCarlo99999)->Unit(benchmark::kMillisecond);

// A load table of 41 rows from 50 to 250 MHz: an impedance that wanders
// with frequency, so that every step interpolates a new start point.
void fillLoadTable(vtr::ProgramState& st) {
  constexpr int kRows = 41;
  for (int i = 1; i <= kRows; ++i) {
    const double f = 50 + 5.0 * (i - 1);
    st.loadTable[static_cast<std::size_t>(i)] = {f, 20 + 0.4 * f, -60 + 0.5 * f};
  }
  st.loadRows = kRows;
  st.zsMode = 6;
  st.zsForm = "F";
}

// 100 MHz upwards in steps of 2^-10 MHz (exact in binary): 10 000 steps end
// at 109.7646484375 MHz; a cross every 1000 steps.
void BM_Sweep10000(benchmark::State& state) {
  const auto last = timeRuns(
      state,
      [](Bench& b) {
        fillLoadTable(b.st);
        b.io->queueKeys("100\r109.7646484375\r.0009765625\r1000\r");
      },
      [](Bench& b) { vtr::runSweep(b.st, *b.io); });
  if (last) state.counters["steps"] = static_cast<double>(last->io->runPolls);
}
BENCHMARK(BM_Sweep10000)->Unit(benchmark::kMillisecond);

}  // namespace
