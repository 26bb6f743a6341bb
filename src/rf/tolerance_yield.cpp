// Tolerance yield: the draws in order on one thread, the evaluations of the
// copies on many.
#include "rf/tolerance_yield.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "core/error_policy.h"

namespace vtr {

YieldResult toleranceYield(const ChainModel& nominal, const Tolerances& tol, std::size_t copies,
                           const std::vector<double>& fMhz, double swrLimit, int threads,
                           std::uint64_t& rngState, const SweepProgress& progress, std::size_t cloudLimit,
                           const StopCheck& stop) {
  // 1. The copies' element values, drawn in F10's order.
  using Elements = std::array<ElementValues, kChainRows>;
  std::vector<Elements> drawn(copies, nominal.elements);
  const int count = std::clamp(toWhole(nominal.evalTo, 0, 8).value_or(0), 0, 8);
  for (std::size_t c = 0; c < copies; ++c) {
    for (int k = 1; k <= count; ++k) {
      const auto row = static_cast<std::size_t>(k);
      drawElementCopy(drawn[c][row], nominal.elements[row], tol, rngState);
    }
  }

  // 2. Every copy over the band: return loss and SWR per (frequency, copy).
  const std::size_t nf = fMhz.size();
  std::vector<double> rl(nf * copies), swr(nf * copies);
  std::vector<unsigned char> passes(copies);
  // The cloud: every `stride`-th frequency of every copy, at most about cloudLimit points.
  const std::size_t stride =
      cloudLimit == 0 ? 0 : std::max<std::size_t>(1, (nf * copies + cloudLimit - 1) / cloudLimit);
  std::vector<Complex> cloud(stride == 0 ? 0 : (nf + stride - 1) / stride * copies);
  parallelChunks(
      copies * nf, threads,
      [&](std::size_t begin, std::size_t end) {
        ChainModel m = nominal;
        std::vector<Complex> gamma(nf);
        // The items of one copy at a time: its frequencies j0..j1-1.
        for (std::size_t i = begin; i < end;) {
          const std::size_t c = i / nf, j0 = i % nf;
          const std::size_t j1 = std::min(nf, j0 + (end - i));
          m.elements = drawn[c];
          chainInputGammas(m, fMhz.data() + j0, gamma.data(), j1 - j0);
          for (std::size_t j = j0; j < j1; ++j) {
            const ResponseRow row = responseRow(fMhz[j], gamma[j - j0], m.z0Ohm);
            rl[j * copies + c] = row.returnLossDb;
            if (stride != 0 && j % stride == 0) cloud[j / stride * copies + c] = gamma[j - j0];
            swr[j * copies + c] = swrWithin(row, std::numeric_limits<double>::infinity())
                                      ? row.swr
                                      : std::numeric_limits<double>::infinity();
          }
          i += j1 - j0;
        }
      },
      progress, stop);

  // 3. The yield and the spread per frequency.
  YieldResult y;
  y.copies = copies;
  y.cloud = std::move(cloud);
  std::fill(passes.begin(), passes.end(), 1);
  for (std::size_t j = 0; j < nf; ++j)
    for (std::size_t c = 0; c < copies; ++c)
      if (!(swr[j * copies + c] <= swrLimit)) passes[c] = 0;
  y.passing = static_cast<std::size_t>(std::count(passes.begin(), passes.end(), 1));
  // A check of `stop` every 2^16 values or so.
  const std::size_t checkEvery =
      std::max<std::size_t>(1, (std::size_t{1} << 16) / std::max<std::size_t>(copies, 1));
  for (std::size_t j = 0; j < nf && copies > 0; ++j) {
    if (j % checkEvery == 0) stop.throwIfRequested();
    const auto first = rl.begin() + static_cast<std::ptrdiff_t>(j * copies);
    const auto last = first + static_cast<std::ptrdiff_t>(copies);
    const auto [lo, hi] = std::minmax_element(first, last);
    y.worstRl.push_back(*lo);
    y.bestRl.push_back(*hi);
    const auto sFirst = swr.begin() + static_cast<std::ptrdiff_t>(j * copies);
    const auto [sLo, sHi] = std::minmax_element(sFirst, sFirst + static_cast<std::ptrdiff_t>(copies));
    y.bestSwr.push_back(*sLo);
    y.worstSwr.push_back(*sHi);
    // The median: the middle value, or the mean of the two middle values.
    const auto mid = first + static_cast<std::ptrdiff_t>(copies / 2);
    std::nth_element(first, mid, last);
    double median = *mid;
    if (copies % 2 == 0) median = (*std::max_element(first, mid) + median) / 2;
    y.medianRl.push_back(median);
  }
  return y;
}

}  // namespace vtr
