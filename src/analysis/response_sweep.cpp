// Band sweep of the chain response over worker threads.
#include "analysis/response_sweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "network/point_quantities.h"

namespace vtr {

std::vector<double> frequenciesByPoints(double f1, double f2, std::size_t n) {
  std::vector<double> f(n);
  for (std::size_t i = 0; i < n; ++i) {
    f[i] = f1 + (f2 - f1) * static_cast<double>(i) / static_cast<double>(n - 1);
  }
  if (n > 0) f[n - 1] = f2;
  return f;
}

std::vector<double> frequenciesByStep(double f1, double f2, double s) {
  std::vector<double> f;
  const double last = f2 + std::fabs(s) * 1E-9;
  for (std::size_t i = 0;; ++i) {
    const double v = f1 + static_cast<double>(i) * s;
    if (!(v <= last)) break;
    f.push_back(std::min(v, f2));
  }
  return f;
}

int workerCount(int threads) {
  if (threads > 0) return threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

namespace {

// parallelChunks with chunks of at most `largest` items (0: its own choice).
void runChunks(std::size_t n, int threads, const std::function<void(std::size_t, std::size_t)>& body,
               const SweepProgress& progress, const StopCheck& stop, std::size_t largest) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  const std::size_t workers =
      std::min<std::size_t>(static_cast<std::size_t>(workerCount(threads)), std::max<std::size_t>(n, 1));
  // The largest chunk: small enough to balance the workers, large enough
  // that taking one costs nothing against its points.
  if (largest == 0) largest = std::clamp<std::size_t>(n / (workers * 16) + 1, 64, 16384);
  std::atomic<std::size_t> next{0}, done{0};
  std::atomic<bool> quit{false};
  std::mutex m;
  std::condition_variable finished;
  const auto wake = [&] {
    const std::lock_guard<std::mutex> lock(m);
    finished.notify_all();
  };
  auto work = [&] {
    // Each worker's chunks double while one takes under 2 ms and halve
    // above 10 ms, so that points of any cost (one point per arc or a
    // hundred) leave a check of `stop` every few milliseconds.
    std::size_t chunk = std::min<std::size_t>(64, largest);
    for (;;) {
      if (quit.load(std::memory_order_relaxed) || stop.requested()) {
        quit = true;
        return wake();
      }
      const std::size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
      if (begin >= n) return;
      const std::size_t end = std::min(n, begin + chunk);
      const Clock::time_point started = Clock::now();
      try {
        body(begin, end);
      } catch (const Stopped&) {
        quit = true;
        return wake();
      }
      const Clock::duration took = Clock::now() - started;
      if (took < milliseconds(2)) chunk = std::min(largest, chunk * 2);
      if (took > milliseconds(10)) chunk = std::max<std::size_t>(1, chunk / 2);
      if (done.fetch_add(end - begin) + (end - begin) == n) wake();
    }
  };
  if (workers <= 1 && !progress) {
    work();
  } else {
    std::vector<std::thread> pool;
    pool.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w) pool.emplace_back(work);
    // This thread checks `stop` (which may ask only here) every 20 ms and
    // shows progress every tenth of a second until the last chunk is done
    // or a worker stopped, which ends the wait at once.
    Clock::time_point shown = Clock::now();
    std::unique_lock<std::mutex> lock(m);
    while (!finished.wait_for(lock, milliseconds(20), [&] { return done.load() >= n || quit.load(); })) {
      if (stop.requested()) quit = true;
      if (progress && Clock::now() - shown >= milliseconds(100)) {
        shown = Clock::now();
        progress(done.load(), n);
      }
    }
    lock.unlock();
    for (std::thread& t : pool) t.join();
  }
  if (quit.load() || stop.requested()) throw Stopped{};
  if (progress) progress(n, n);
}

}  // namespace

void parallelChunks(std::size_t n, int threads,
                    const std::function<void(std::size_t, std::size_t)>& body,
                    const SweepProgress& progress, const StopCheck& stop) {
  runChunks(n, threads, body, progress, stop, 0);
}

void parallelJobs(std::size_t n, int threads, const std::function<void(std::size_t)>& job,
                  const SweepProgress& progress, const StopCheck& stop) {
  runChunks(
      n, threads,
      [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) job(k);
      },
      progress, stop, 1);
}

std::vector<Complex> sweepInputGamma(const ChainModel& m, const std::vector<double>& fMhz,
                                     int threads, const SweepProgress& progress, const StopCheck& stop) {
  std::vector<Complex> gamma(fMhz.size());
  parallelChunks(
      fMhz.size(), threads,
      [&](std::size_t begin, std::size_t end) {
        chainInputGammas(m, fMhz.data() + begin, gamma.data() + begin, end - begin);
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
  row.returnLossDb = q.gammaMag == 0 ? std::numeric_limits<double>::infinity()
                                     : -(kLnToDb * std::log(q.gammaMag));
  // On or outside the rim (an open, a short, |Gamma| = 1 + 5e-13 by
  // rounding) nothing is matched: SWR infinite, return loss 0, never the
  // readout's 9.99999E24 stand-in or a negative value.
  if (!(q.gammaMag < 1)) {
    row.swr = std::numeric_limits<double>::infinity();
    row.returnLossDb = 0;
  }
  return row;
}

bool swrWithin(const ResponseRow& row, double limit) {
  return row.gammaMag < 1 && row.swr <= limit;
}

}  // namespace vtr
