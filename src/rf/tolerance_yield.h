// Tolerance yield of a design over a band: copies drawn as F10 draws its
// trials (same generator, same order), each evaluated at every frequency;
// the share of copies whose SWR stays within a limit over the whole band,
// and the spread of the return loss at each frequency.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stop_check.h"
#include "rf/chain_response.h"
#include "rf/response_sweep.h"
#include "rf/tolerance_draw.h"

namespace vtr {

struct YieldResult {
  std::size_t copies = 0;
  std::size_t passing = 0;  // copies with SWR <= limit at every frequency
  // Per frequency, over the copies: the lowest (worst), median and highest
  // return loss in dB, and the highest and lowest SWR.
  std::vector<double> worstRl, medianRl, bestRl;
  std::vector<double> worstSwr, bestSwr;
  // With a cloud limit: the copies' input Gamma at every k-th frequency, at
  // most about that many points (for a Smith chart).
  std::vector<Complex> cloud;
  double yieldPercent() const {
    return copies == 0 ? 0 : 100.0 * static_cast<double>(passing) / static_cast<double>(copies);
  }
};

// Draws `copies` copies of the chain `nominal` (elements 1..evalTo) with
// drawElementCopy from `rngState`, element by element and one copy after
// the other as F10's trials are, then evaluates them over fMhz on `threads`
// workers; throws Stopped when `stop` asks for it.
YieldResult toleranceYield(const ChainModel& nominal, const Tolerances& tol, std::size_t copies,
                           const std::vector<double>& fMhz, double swrLimit, int threads,
                           std::uint64_t& rngState, const SweepProgress& progress = {},
                           std::size_t cloudLimit = 0, const StopCheck& stop = kNeverStop);

}  // namespace vtr
