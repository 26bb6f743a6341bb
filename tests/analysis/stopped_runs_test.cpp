// Long computations stopped on request (Ctrl-C): the worker pool, the
// tolerance yield and the broadband optimiser end early with Stopped (or a
// cancelled result) whether the request is a flag that another thread sets
// or a question only the calling thread may ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/stop_check.h"
#include "rf/broadband_optimiser.h"
#include "rf/response_sweep.h"
#include "rf/tolerance_yield.h"
#include "rf/uniform_random.h"

namespace vtr {
namespace {

// A run of n items that would take minutes: each item a few microseconds.
constexpr std::size_t kLongRun = 100'000'000;

void busyItem(std::atomic<std::size_t>& done) {
  volatile double x = 1;
  for (int k = 0; k < 2000; ++k) x = x * 1.0000001;
  done.fetch_add(1, std::memory_order_relaxed);
}

TEST(StoppedRuns, TheWorkerPoolEndsSoonAfterAFlagIsSet) {
  for (const int threads : {1, 4}) {
    std::atomic<bool> flag{false};
    const StopCheck stop(&flag);
    std::atomic<std::size_t> done{0};
    std::size_t doneAtFlag = 0;
    std::once_flag once;
    const auto body = [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        busyItem(done);
        if (done.load() >= 20'000) std::call_once(once, [&] { doneAtFlag = done.load(), flag = true; });
      }
    };
    EXPECT_THROW(parallelChunks(kLongRun, threads, body, {}, stop), Stopped) << threads;
    // Chunks of a few milliseconds each: what runs after the flag is what
    // the workers had in hand then, nothing like the rest of the run.
    EXPECT_LT(done.load() - doneAtFlag, 200'000u) << threads;
  }
}

TEST(StoppedRuns, TheQuestionIsAskedOnTheCallingThreadOnly) {
  for (const int threads : {1, 4}) {
    std::mutex m;
    std::set<std::thread::id> askers;
    int asks = 0;
    const StopCheck stop([&] {
      const std::lock_guard<std::mutex> lock(m);
      askers.insert(std::this_thread::get_id());
      return ++asks >= 3;
    });
    std::atomic<std::size_t> done{0};
    EXPECT_THROW(parallelJobs(
                     kLongRun, threads, [&](std::size_t) { busyItem(done); }, {}, stop),
                 Stopped);
    EXPECT_EQ(askers, std::set<std::thread::id>{std::this_thread::get_id()}) << threads;
    EXPECT_EQ(asks, 3) << threads;  // asked until it said so, and no more
    EXPECT_LT(done.load(), kLongRun / 10) << threads;
  }
}

TEST(StoppedRuns, ARunThatIsNotStoppedIsWhole) {
  std::atomic<bool> flag{false};
  const StopCheck stop(&flag);
  std::vector<int> seen(100'000, 0);
  parallelChunks(
      seen.size(), 4,
      [&](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i) ++seen[i];
      },
      {}, stop);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<std::ptrdiff_t>(seen.size()));
}

TEST(StoppedRuns, TheYieldAndTheOptimiserStopOnRequest) {
  std::atomic<bool> flag{true};
  const StopCheck stop(&flag);
  ChainModel m;
  m.evalTo = 1;
  m.elements[1] = {kKindL, 0.1, kConnSeries, 0, 0, 0};
  std::uint64_t rng = kRandomSeed;
  const std::vector<double> f = frequenciesByPoints(10, 1000, 1000);
  EXPECT_THROW(toleranceYield(m, Tolerances{5, 5, 5, 5, 5, 5}, 1000, f, 2, 2, rng, {}, 0, stop), Stopped);

  // Eight parts would search for minutes; asked to stop at the third
  // question, the search ends with nothing in its result.
  int asks = 0;
  const StopCheck later([&] { return ++asks >= 3; });
  BroadbandOptions o;
  o.f1Mhz = 300;
  o.f2Mhz = 500;
  o.maxParts = 8;
  o.load.model = LoadModel{true, 200, std::nullopt, 10};
  o.stop = &later;
  const BroadbandResult r = optimiseBroadband(o);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.networks.empty());
  EXPECT_TRUE(r.fMhz.empty());
}

}  // namespace
}  // namespace vtr
