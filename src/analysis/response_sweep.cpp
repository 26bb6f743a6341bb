// Band sweep of the chain response over worker threads.
#include "analysis/response_sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "network/point_quantities.h"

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

std::vector<double> frequenciesByStep(double f1, double f2, double s) { return gridByStep(f1, f2, s).all(); }

void parallelChunks(std::size_t n, int threads,
                    const std::function<void(std::size_t, std::size_t)>& body,
                    const SweepProgress& progress, std::size_t minChunk) {
  minChunk = std::max<std::size_t>(minChunk, 1);
  const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(workerCount(threads)),
                                                    std::max<std::size_t>((n + minChunk - 1) / minChunk, 1));
  // Chunks small enough to balance the workers, large enough that taking
  // one and waking a worker cost nothing against its points.
  const std::size_t chunk = std::clamp<std::size_t>(n / (workers * 8) + 1, minChunk, std::max<std::size_t>(minChunk, 65536));
  std::atomic<std::size_t> next{0}, done{0};
  auto work = [&] {
    for (;;) {
      const std::size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
      if (begin >= n) return;
      const std::size_t end = std::min(n, begin + chunk);
      body(begin, end);
      done.fetch_add(end - begin);
    }
  };
  if (progress) {
    runOnWorkers(workers, work, [&] { progress(done.load(), n); });
    progress(n, n);
  } else {
    runOnWorkers(workers, work);
  }
}

std::vector<Complex> sweepInputGamma(const ChainModel& m, const std::vector<double>& fMhz,
                                     int threads, const SweepProgress& progress, BlockMath math) {
  std::vector<Complex> gamma(fMhz.size());
  parallelChunks(
      fMhz.size(), threads,
      [&](std::size_t begin, std::size_t end) {
        chainInputGammas(m, fMhz.data() + begin, gamma.data() + begin, end - begin, math);
      },
      progress);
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
