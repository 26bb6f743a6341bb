// Band sweep of the chain response over worker threads.
#include "rf/response_sweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "rf/point_quantities.h"

namespace vtr {

double FrequencyGrid::at(std::size_t i) const {
  if (step != 0) return std::min(f1 + static_cast<double>(i) * step, f2);
  if (i + 1 == n) return f2;
  return f1 + (f2 - f1) * static_cast<double>(i) / static_cast<double>(n - 1);
}

std::vector<double> FrequencyGrid::all() const {
  std::vector<double> f(n);
  for (std::size_t i = 0; i < n; ++i) f[i] = at(i);
  return f;
}

FrequencyGrid gridByPoints(double f1, double f2, std::size_t n) { return FrequencyGrid{f1, f2, 0, n}; }

FrequencyGrid gridByStep(double f1, double f2, double s) {
  // f1 + i*s up to f2 and 1E-9 of a step past it (then f2 itself).
  const double last = f2 + std::fabs(s) * 1E-9;
  std::size_t n = 0;
  while (f1 + static_cast<double>(n) * s <= last) ++n;
  return FrequencyGrid{f1, f2, s, n};
}

std::vector<double> frequenciesByPoints(double f1, double f2, std::size_t n) {
  return gridByPoints(f1, f2, n).all();
}

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// parallelChunks with chunks of at most `largest` items (0: its own
// choice) and at least `fewest` items a worker. Without `waitOnly` the
// calling thread is one of the workers: it checks `stop` (which may ask
// only there) before each of its chunks and shows progress between them.
// With it (jobs of seconds) the calling thread only waits, checking `stop`
// every 20 ms and showing progress every tenth of a second.
void runChunks(std::size_t n, int threads, const std::function<void(std::size_t, std::size_t)>& body,
               const SweepProgress& progress, const StopCheck& stop, std::size_t largest, std::size_t fewest,
               bool waitOnly) {
  fewest = std::max<std::size_t>(fewest, 1);
  const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(workerCount(threads)),
                                                    std::max<std::size_t>((n + fewest - 1) / fewest, 1));
  // The largest chunk: small enough to balance the workers, large enough
  // that taking one costs nothing against its points.
  if (largest == 0)
    largest = std::clamp<std::size_t>(n / (workers * 16) + 1, std::min<std::size_t>(64, fewest), 16384);
  std::atomic<std::size_t> next{0}, done{0};
  std::atomic<bool> quit{false};
  const std::thread::id caller = std::this_thread::get_id();
  Clock::time_point shown = Clock::now();
  const auto show = [&] {
    if (progress && Clock::now() - shown >= milliseconds(100)) {
      shown = Clock::now();
      progress(done.load(), n);
    }
  };
  auto work = [&] {
    // Each worker's chunks double while one takes under 2 ms and halve
    // above 10 ms, so that points of any cost (one point per arc or a
    // hundred) leave a check of `stop` every few milliseconds.
    std::size_t chunk = std::min<std::size_t>(64, largest);
    const bool calling = std::this_thread::get_id() == caller;
    for (;;) {
      if (quit.load(std::memory_order_relaxed) || stop.requested()) {
        quit = true;
        return;
      }
      if (calling) show();
      const std::size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
      if (begin >= n) return;
      const std::size_t end = std::min(n, begin + chunk);
      const Clock::time_point started = Clock::now();
      try {
        body(begin, end);
      } catch (const Stopped&) {
        quit = true;
        return;
      }
      const Clock::duration took = Clock::now() - started;
      if (took < milliseconds(2)) chunk = std::min(largest, chunk * 2);
      if (took > milliseconds(10)) chunk = std::max<std::size_t>(1, chunk / 2);
      done.fetch_add(end - begin);
    }
  };
  if (waitOnly) {
    runOnWorkers(workers, work, [&] {
      if (stop.requested()) quit = true;
      show();
    });
  } else {
    runOnWorkers(workers, work);
  }
  if (quit.load() || stop.requested()) throw Stopped{};
  if (progress) progress(n, n);
}

}  // namespace

void parallelChunks(std::size_t n, int threads, const std::function<void(std::size_t, std::size_t)>& body,
                    const SweepProgress& progress, const StopCheck& stop, std::size_t minChunk) {
  runChunks(n, threads, body, progress, stop, 0, minChunk, false);
}

void parallelJobs(std::size_t n, int threads, const std::function<void(std::size_t)>& job,
                  const SweepProgress& progress, const StopCheck& stop) {
  runChunks(
      n, threads,
      [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) job(k);
      },
      progress, stop, 1, 1, true);
}

std::vector<Complex> sweepInputGamma(const ChainModel& m, const std::vector<double>& fMhz, int threads,
                                     const SweepProgress& progress, const StopCheck& stop, BlockMath math) {
  std::vector<Complex> gamma(fMhz.size());
  parallelChunks(
      fMhz.size(), threads,
      [&](std::size_t begin, std::size_t end) {
        chainInputGammas(m, fMhz.data() + begin, gamma.data() + begin, end - begin, math);
      },
      progress, stop);
  return gamma;
}

ResponseRow responseRow(double fMhz, Complex gamma, double z0Ohm) {
  // The quantities as the readouts compute them for this reading point.
  const PointQuantities q = computeQuantities(PointQuantities{}, gamma.re, gamma.im, z0Ohm, fMhz);
  ResponseRow row;
  row.fMhz = fMhz;
  row.gamma = gamma;
  row.gammaMag = q.gammaMag;
  row.swr = q.swr;
  row.r = q.r;
  row.x = q.x;
  // dB = 20*0.4342944819 * ln|Gamma|, the readout's factor; the return loss
  // is its negative.
  constexpr double kLnToDb = 20 * 0.4342944819;
  row.returnLossDb =
      q.gammaMag == 0 ? std::numeric_limits<double>::infinity() : -(kLnToDb * std::log(q.gammaMag));
  // On or outside the rim (an open, a short, |Gamma| = 1 + 5e-13 by
  // rounding) nothing is matched: SWR infinite, return loss 0, never the
  // readout's 9.99999E24 stand-in or a negative value.
  if (!(q.gammaMag < 1)) {
    row.swr = std::numeric_limits<double>::infinity();
    row.returnLossDb = 0;
  }
  return row;
}

bool swrWithin(const ResponseRow& row, double limit) { return row.gammaMag < 1 && row.swr <= limit; }

}  // namespace vtr
