// The response of a design over a band, without a screen: the input
// reflection coefficient at every frequency from the chain response, the
// quantities the readouts derive from it, and the split of the frequencies
// over worker threads. Every point is computed by the same code whatever
// the split, so the results do not depend on the number of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/state_types.h"
#include "core/stop_check.h"
#include "core/worker_pool.h"
#include "rf/chain_response.h"

namespace vtr {

// n frequencies from f1 to f2, evenly spaced, both ends included (n >= 2).
std::vector<double> frequenciesByPoints(double f1, double f2, std::size_t n);
// f1, f1 + s, f1 + 2s, ... up to f2 (f2 itself when it is within 1E-9 of a
// step of it); each frequency is f1 + i*s, not a running sum.
std::vector<double> frequenciesByStep(double f1, double f2, double s);

// The frequencies of a band by index, each formed as frequenciesByPoints
// and frequenciesByStep form it, without holding them all.
struct FrequencyGrid {
  double f1 = 0, f2 = 0;
  double step = 0;  // 0: n points from f1 to f2
  std::size_t n = 0;
  std::size_t size() const { return n; }
  double at(std::size_t i) const;
  std::vector<double> all() const;
};
FrequencyGrid gridByPoints(double f1, double f2, std::size_t n);
FrequencyGrid gridByStep(double f1, double f2, double s);

// Called on the calling thread while workers run: (done, total) items.
using SweepProgress = std::function<void(std::size_t done, std::size_t total)>;

// Runs body(begin, end) over [0, n) in chunks on `threads` workers (0 = all
// cores) of the process's pool (core/worker_pool.h), the calling thread
// one of them. progress, when given, is called on the calling thread about
// ten times a second and once at the end. A small n runs on fewer threads,
// or on the calling one alone: each worker has at least minChunk items (by
// default a few hundred microseconds of evaluation). Each worker sizes its
// chunks to take a few milliseconds and checks `stop` before each. Throws
// Stopped (after the workers have ended) when it was requested.
inline constexpr std::size_t kMinChunk = 4096;
void parallelChunks(std::size_t n, int threads, const std::function<void(std::size_t, std::size_t)>& body,
                    const SweepProgress& progress = {}, const StopCheck& stop = kNeverStop,
                    std::size_t minChunk = kMinChunk);

// Runs job(k) for k in [0, n) on `threads` workers, one job at a time each
// (jobs of seconds, such as the optimiser's topologies), in the order of
// k; the calling thread only waits, checking `stop` and showing progress.
void parallelJobs(std::size_t n, int threads, const std::function<void(std::size_t)>& job,
                  const SweepProgress& progress = {}, const StopCheck& stop = kNeverStop);

// The input Gamma of the model at every frequency (exact, or the fast
// evaluation's values: chainInputGammas; Stopped on request).
std::vector<Complex> sweepInputGamma(const ChainModel& m, const std::vector<double>& fMhz, int threads,
                                     const SweepProgress& progress = {}, const StopCheck& stop = kNeverStop,
                                     BlockMath math = BlockMath::Exact);

// One row of a response table, from the program's readout formulas.
struct ResponseRow {
  double fMhz = 0;
  Complex gamma{};
  double gammaMag = 0;
  double returnLossDb = 0;  // -20 log10 |Gamma| (infinite for |Gamma| = 0; 0 from |Gamma| = 1 on)
  double swr = 0;           // (1 + |Gamma|)/(1 - |Gamma|); infinite from |Gamma| = 1 on
  double r = 0, x = 0;      // input impedance, ohm
};
ResponseRow responseRow(double fMhz, Complex gamma, double z0Ohm);

// True when the point's SWR is at most `limit` (a point on or outside the
// chart's rim never is).
bool swrWithin(const ResponseRow& row, double limit);

}  // namespace vtr
