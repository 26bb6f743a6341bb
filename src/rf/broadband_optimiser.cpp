// Broadband matching. Index:
//   [SECTION] Topologies     parsing, canonical form, enumeration
//   [SECTION] Evaluation     the load over the band, the ladder in blocks
//   [SECTION] Minimax        seeds, least-p-th BFGS, pattern search
//   [SECTION] Buildable      series values, band edges, yield
//   [SECTION] Driver         jobs over worker threads, ranking
#include "rf/broadband_optimiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <span>

#include "core/error_policy.h"
#include "rf/bode_fano_bound.h"
#include "rf/element_samples.h"
#include "rf/engine_constants.h"
#include "rf/match_chain.h"
#include "rf/match_sweep.h"
#include "rf/matching_synthesis.h"
#include "rf/response_sweep.h"
#include "rf/tolerance_draw.h"
#include "rf/uniform_random.h"

namespace vtr {

// [SECTION] Topologies

std::optional<Topology> parseTopology(std::string_view text, std::string& error) {
  Topology t;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = text.find(',', at);
    const std::string_view part =
        text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    if (part.size() != 2 || (part[0] != 'L' && part[0] != 'C') || (part[1] != 'S' && part[1] != 'P')) {
      error = "a topology is parts LS, LP, CS or CP separated by commas: " + std::string(text);
      return std::nullopt;
    }
    t.push_back({part[0] == 'L' ? kKindL : kKindC, part[1] == 'S' ? kConnSeries : kConnParallel});
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (t.size() > 8) {
    error = "a topology has at most 8 parts: " + std::string(text);
    return std::nullopt;
  }
  return t;
}

std::string topologyText(const Topology& t) {
  std::string s;
  for (const LadderPart& p : t) {
    if (!s.empty()) s += ",";
    s += isKind<Inductor>(p.kind) ? "L" : "C";
    s += p.connection == kConnSeries ? "S" : "P";
  }
  return s;
}

Topology canonicalTopology(const Topology& t) {
  Topology out;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t j = i;
    bool l = false, c = false;
    for (; j < t.size() && t[j].connection == t[i].connection; ++j) {
      (isKind<Inductor>(t[j].kind) ? l : c) = true;
    }
    if (l) out.push_back({kKindL, t[i].connection});
    if (c) out.push_back({kKindC, t[i].connection});
    i = j;
  }
  return out;
}

std::vector<Topology> ladderTopologies(int maxParts) {
  std::vector<Topology> out;
  const LadderPart parts[] = {
      {kKindL, kConnSeries}, {kKindC, kConnSeries}, {kKindL, kConnParallel}, {kKindC, kConnParallel}};
  std::vector<Topology> level = {{}};
  for (int n = 1; n <= std::clamp(maxParts, 0, 8); ++n) {
    std::vector<Topology> next;
    for (const Topology& t : level) {
      for (const LadderPart& p : parts) {
        Topology u = t;
        u.push_back(p);
        // Only canonical forms: the appended part must not be merged away
        // or reordered.
        if (canonicalTopology(u) == u) next.push_back(u);
      }
    }
    for (const Topology& t : next) out.push_back(t);
    level = std::move(next);
  }
  return out;
}

// [SECTION] Evaluation

namespace {

using Cx = std::complex<double>;
constexpr std::size_t kLanes = kChainBlock;

double omega(double fMhz) { return 2 * piConst * fMhz; }

// The load at any frequency: the program's start point where it can hold
// the load (fixed, load table, a model of R with one of L or C), otherwise
// the model's own Gamma.
struct LoadSource {
  ChainModel start;  // the start point alone (no element)
  std::optional<LoadModel> direct;

  void fill(const double* f, GammaBlock& g) const {
    if (!direct) return chainBlockStart(start, f, g);
    for (std::size_t j = 0; j < kLanes; ++j) {
      const Complex s = loadModelGamma(*direct, f[j], start.z0Ohm);
      g.re[j] = s.re;
      g.im[j] = s.im;
    }
  }
};

// One step of the ladder: a program element (a lossy part is the lossy L
// or C, its loss the ESR), so the network scored is the one written.
struct Stage {
  ElementValues e;
};

// Blocks of frequencies between two checks of the stop request: 8192
// frequencies, well under a millisecond of any evaluation.
constexpr std::size_t kBlocksPerCheck = 256;

// The band's frequencies in blocks with the load's Gamma at each. Every
// pass over them checks `stop` (Stopped) before its first block and every
// kBlocksPerCheck blocks.
class Band {
 public:
  // BlockMath::Fast for the search (every figure reported comes from an
  // exact band).
  Band(const LoadSource& load, const std::vector<double>& f, double z0Ohm, double lightSpeed,
       const StopCheck& stop, BlockMath math = BlockMath::Exact)
      : n_(f.size()), z0_(z0Ohm), lightSpeed_(lightSpeed), math_(math), stop_(stop) {
    for (std::size_t base = 0; base < n_; base += kLanes) {
      if (base / kLanes % kBlocksPerCheck == 0) stop_.throwIfRequested();
      std::array<double, kLanes> fb{};
      const std::size_t count = std::min(kLanes, n_ - base);
      for (std::size_t j = 0; j < kLanes; ++j) fb[j] = f[base + std::min(j, count - 1)];
      GammaBlock g;
      load.fill(fb.data(), g);
      f_.push_back(fb);
      start_.push_back(g);
    }
  }

  std::size_t size() const { return n_; }

  // |Gamma| at every frequency after the stages.
  template <class Fn>
  void forEachGamma(const std::vector<Stage>& stages, Fn&& fn) const {
    for (std::size_t b = 0; b < f_.size(); ++b) {
      if (b % kBlocksPerCheck == 0) stop_.throwIfRequested();
      GammaBlock g = start_[b];
      const BlockConditions c{f_[b].data(), z0_, lightSpeed_};
      std::vector<ElementValues> run;
      for (const Stage& s : stages) run.push_back(s.e);
      const std::vector<Complex> stored(run.size());
      applyChainBlock(run.data(), stored.data(), run.size(), c, g, math_);
      const std::size_t count = std::min(kLanes, n_ - b * kLanes);
      for (std::size_t j = 0; j < count; ++j) fn(b * kLanes + j, g.re[j] * g.re[j] + g.im[j] * g.im[j]);
    }
  }

  // The worst |Gamma| over the band (NaN counts as the worst: 1).
  double worst(const std::vector<Stage>& stages) const {
    double m = 0;
    forEachGamma(stages, [&](std::size_t, double norm) { m = std::max(m, std::isnan(norm) ? 1.0 : norm); });
    return std::sqrt(m);
  }

  // Gamma at the first frequency after the stages.
  Complex firstGamma(const std::vector<Stage>& stages) const {
    GammaBlock g = start_[0];
    const BlockConditions c{f_[0].data(), z0_, lightSpeed_};
    for (const Stage& s : stages) applyElementBlock(s.e, Complex{}, c, g);
    return {g.re[0], g.im[0]};
  }

  void magnitudes(const std::vector<Stage>& stages, std::vector<double>& out) const {
    out.resize(n_);
    forEachGamma(stages,
                 [&](std::size_t i, double norm) { out[i] = std::isnan(norm) ? 1.0 : std::sqrt(norm); });
  }

 private:
  std::size_t n_;
  double z0_, lightSpeed_;
  BlockMath math_;
  const StopCheck& stop_;
  std::vector<std::array<double, kLanes>> f_;
  std::vector<GammaBlock> start_;
};

// What a part of each topology needs to turn values into stages.
struct Problem {
  double z0 = 50, f0 = 100, lightSpeed = 299.792;
  std::optional<double> qL, qC;
  const StopCheck* stop = &kNeverStop;
};

// Loss resistance of a part at f0, its ESR: R = X(f0)/Q.
double lossOf(const Problem& p, const LadderPart& part, double value) {
  const std::optional<double>& q = isKind<Inductor>(part.kind) ? p.qL : p.qC;
  if (!q) return 0;
  const double w = omega(p.f0);
  const double x = isKind<Inductor>(part.kind) ? w * value : 1 / (w * value * 1E-6);
  return x / *q;
}

ElementValues partElement(const LadderPart& part, double value) {
  return {part.kind, value, part.connection, 0, 0, 0};
}

// A part with its loss: the lossy L or C of ESR `loss` (series and shunt
// alike), or the lossless part where the loss is 0.
ElementValues lossyPartElement(const LadderPart& part, double value, double loss) {
  if (!(loss > 0)) return partElement(part, value);
  return {isKind<Inductor>(part.kind) ? kKindLossyL : kKindLossyC, value, part.connection, loss, 0, 0};
}

// The stages of a ladder: each part with its loss.
std::vector<Stage> stagesOf(const Topology& t, const std::vector<double>& values,
                            const std::vector<double>& loss) {
  std::vector<Stage> s;
  for (std::size_t i = 0; i < t.size(); ++i) s.push_back({lossyPartElement(t[i], values[i], loss[i])});
  return s;
}

std::vector<double> lossesOf(const Problem& p, const Topology& t, const std::vector<double>& values) {
  std::vector<double> loss(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) loss[i] = lossOf(p, t[i], values[i]);
  return loss;
}

double worstOf(const Problem& p, const Band& band, const Topology& t, const std::vector<double>& v) {
  return band.worst(stagesOf(t, v, lossesOf(p, t, v)));
}

// [SECTION] Minimax

// Values from log normalised reactances or susceptances at f0 (rho):
//   series L: wL = rho Z0;  series C: 1/(wC) = rho Z0;
//   shunt C: wC = rho/Z0;   shunt L: 1/(wL) = rho/Z0.
constexpr double kLogRhoLimit = 6.907755;  // rho within 1e-3 .. 1e3
// The wide starting points: how many per part of the ladder, the
// iterations of their screening descent and how many go on to the whole
// search (enough that the forced ladders of a load far from Z0 reach their
// own optimum, at about twice the time of the near seeds alone).
constexpr std::size_t kWideSeedsPerPart = 32, kScreenedKept = 4;
constexpr int kScreenIterations = 6;
constexpr std::size_t kStretchedKept = 4;   // the optima taken on stretched
constexpr double kGammaCeiling = 1 - 1e-9;  // a stretched |Gamma| of 1e9 at most

double valueOfRho(const Problem& p, const LadderPart& part, double logRho) {
  const double rho = std::exp(std::clamp(logRho, -kLogRhoLimit, kLogRhoLimit));
  const double w = omega(p.f0);
  if (part.connection == kConnSeries) {
    return isKind<Inductor>(part.kind) ? rho * p.z0 / w : 1 / (w * rho * p.z0 * 1E-6);
  }
  return isKind<Capacitor>(part.kind) ? rho / (p.z0 * w * 1E-6) : p.z0 / (w * rho);
}

double logRhoOfValue(const Problem& p, const LadderPart& part, double value) {
  const double w = omega(p.f0);
  double rho = 0;
  if (part.connection == kConnSeries) {
    rho = isKind<Inductor>(part.kind) ? w * value / p.z0 : 1 / (w * value * 1E-6 * p.z0);
  } else {
    rho = isKind<Capacitor>(part.kind) ? w * value * 1E-6 * p.z0 : p.z0 / (w * value);
  }
  return std::log(rho);
}

class Objective {
 public:
  Objective(const Problem& p, const Band& band, const Topology& t) : p_(p), band_(band), t_(t) {}

  std::vector<double> values(const std::vector<double>& x) const {
    std::vector<double> v(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) v[i] = valueOfRho(p_, t_[i], x[i]);
    return v;
  }

  // (sum (e_i/M)^p)^(1/p) M, M the largest e_i: e_i = |Gamma| at each
  // frequency, or with `stretched` |Gamma|/(1 - |Gamma|) (the same minimax
  // point). The sum overestimates M by up to a factor N^(1/p); on |Gamma|
  // that is an error in the SWR growing as 1/(1 - |Gamma|)^2, which stops
  // the descent short of the optimum of a load hard to match; stretched it
  // grows as 1/(1 - |Gamma|).
  double leastPth(const std::vector<double>& x, double pExp, bool stretched = false) const {
    const std::vector<double> v = values(x);
    band_.magnitudes(stagesOf(t_, v, lossesOf(p_, t_, v)), mags_);
    if (stretched)
      for (double& e : mags_) e = std::min(e, kGammaCeiling) / (1 - std::min(e, kGammaCeiling));
    const double m = *std::max_element(mags_.begin(), mags_.end());
    if (!(m > 0)) return 0;
    double sum = 0;
    for (double e : mags_) sum += std::pow(e / m, pExp);
    return m * std::pow(sum, 1 / pExp);
  }

 private:
  const Problem& p_;
  const Band& band_;
  const Topology& t_;
  mutable std::vector<double> mags_;
};

// BFGS on the least-p-th function with forward-difference gradients and a
// backtracking line search; x stays within the rho limits.
void minimiseLeastPth(const Objective& obj, std::vector<double>& x, double pExp, int iterations,
                      bool stretched = false) {
  const std::size_t n = x.size();
  auto clampAll = [](std::vector<double>& v) {
    for (double& e : v) e = std::clamp(e, -kLogRhoLimit, kLogRhoLimit);
  };
  auto gradient = [&](const std::vector<double>& at, double fAt) {
    std::vector<double> g(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::vector<double> y = at;
      const double h = 1e-7 * std::max(1.0, std::abs(at[i]));
      y[i] += h;
      g[i] = (obj.leastPth(y, pExp, stretched) - fAt) / h;
    }
    return g;
  };
  std::vector<double> hInv(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) hInv[i * n + i] = 1;
  double fx = obj.leastPth(x, pExp, stretched);
  std::vector<double> g = gradient(x, fx);
  for (int it = 0; it < iterations; ++it) {
    std::vector<double> d(n, 0);
    double slope = 0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) d[i] -= hInv[i * n + j] * g[j];
      slope += d[i] * g[i];
    }
    if (!(slope < 0)) {  // not a descent direction: restart from the gradient
      std::fill(hInv.begin(), hInv.end(), 0);
      for (std::size_t i = 0; i < n; ++i) hInv[i * n + i] = 1, d[i] = -g[i];
      slope = 0;
      for (std::size_t i = 0; i < n; ++i) slope += d[i] * g[i];
      if (!(slope < 0)) return;
    }
    double step = 1;
    std::vector<double> xn(n);
    double fn = fx;
    bool moved = false;
    for (int k = 0; k < 40; ++k, step /= 2) {
      for (std::size_t i = 0; i < n; ++i) xn[i] = x[i] + step * d[i];
      clampAll(xn);
      fn = obj.leastPth(xn, pExp, stretched);
      if (fn <= fx + 1e-4 * step * slope) {
        moved = true;
        break;
      }
    }
    if (!moved || !(fx - fn > 1e-15 * fx)) return;
    const std::vector<double> gn = gradient(xn, fn);
    std::vector<double> s(n), yv(n);
    double sy = 0;
    for (std::size_t i = 0; i < n; ++i) {
      s[i] = xn[i] - x[i];
      yv[i] = gn[i] - g[i];
      sy += s[i] * yv[i];
    }
    if (sy > 1e-300) {
      // H' = (I - r s y^T) H (I - r y s^T) + r s s^T, r = 1/(y^T s)
      std::vector<double> hy(n, 0);
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) hy[i] += hInv[i * n + j] * yv[j];
      double yhy = 0;
      for (std::size_t i = 0; i < n; ++i) yhy += yv[i] * hy[i];
      const double r = 1 / sy;
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
          hInv[i * n + j] += (1 + yhy * r) * r * s[i] * s[j] - r * (hy[i] * s[j] + s[i] * hy[j]);
    }
    x = xn;
    fx = fn;
    g = gn;
  }
}

// Coordinate pattern search on the worst |Gamma| in value space: each value
// times 1 + s and 1 - s while a move lowers it, s shrinking; the last pass
// at s = 0.5 % again, so that no single +-0.5 % move is left that lowers it.
constexpr double kPatternSteps[] = {0.05, 0.02, 0.01, 0.005, 0.002, 1e-3, 3e-4,
                                    1e-4, 3e-5, 1e-5, 3e-6,  1e-6,  0.005};
constexpr double kFinalStep[] = {0.005};

void patternSearch(const Problem& p, const Band& band, const Topology& t, std::vector<double>& v,
                   double& worst, std::span<const double> steps = kPatternSteps) {
  for (const double s : steps) {
    for (int sweep = 0; sweep < 200; ++sweep) {
      bool improved = false;
      for (std::size_t i = 0; i < v.size(); ++i) {
        for (const double factor : {1 + s, 1 - s}) {
          std::vector<double> w = v;
          w[i] *= factor;
          const double e = worstOf(p, band, t, w);
          if (e < worst) {
            v = std::move(w);
            worst = e;
            improved = true;
            break;
          }
        }
      }
      if (!improved) break;
    }
  }
}

// The log rho of part t[i] that cancels at f0 the reactance (series) or
// susceptance (shunt) of the load seen through the parts before it, where
// its kind can (a series L a capacitive one, ...); 0 (rho = 1) elsewhere.
double resonantLogRho(const Topology& t, std::size_t i, Complex gammaBefore) {
  const Cx g(gammaBefore.re, gammaBefore.im), z = (1.0 + g) / (1.0 - g);
  const bool inductor = isKind<Inductor>(t[i].kind);
  // What the part must add: a reactance -Im z, or a susceptance -Im y.
  const double need = t[i].connection == kConnSeries ? -z.imag() : -(1.0 / z).imag();
  // A series L and a shunt C add a positive one, a series C and a shunt L a
  // negative one.
  const bool positive = inductor == (t[i].connection == kConnSeries);
  const double rho = positive ? need : -need;
  if (!(rho > 0) || !std::isfinite(rho)) return 0;
  return std::clamp(std::log(rho), -kLogRhoLimit, kLogRhoLimit);
}

// The seeds of masks: the parts before the last two each at rho = 1 (bit
// clear) or resonating what they see (bit set; every combination for the
// first three, the rest resonating where any bit is set), the last two the
// closed-form L-section at f0 of the load seen through them where they are
// one, else (with a bit set) resonating too.
void closedFormSeeds(const Problem& p, const Topology& t, const Band& atF0, std::size_t maskFrom,
                     std::size_t maskTo, std::vector<std::vector<double>>& seeds) {
  const std::size_t front = t.size() >= 2 ? t.size() - 2 : 0;
  for (std::size_t mask = maskFrom; mask < maskTo; ++mask) {
    std::vector<double> x(t.size(), 0);
    std::vector<Stage> stages;
    const auto gammaNow = [&] { return atF0.firstGamma(stages); };
    for (std::size_t i = 0; i < front; ++i) {
      if (mask != 0 && (i >= 3 || (mask >> i) & 1)) x[i] = resonantLogRho(t, i, gammaNow());
      stages.push_back({partElement(t[i], valueOfRho(p, t[i], x[i]))});
    }
    bool lSection = false;
    if (t.size() >= 2) {
      const Complex g = gammaNow();
      const Cx z = p.z0 * (1.0 + Cx(g.re, g.im)) / (1.0 - Cx(g.re, g.im));
      MatchProblem mp;
      mp.z0Ohm = p.z0;
      mp.f0Mhz = p.f0;
      mp.loadOhm = {z.real(), z.imag()};
      for (const MatchSolution& s : z.real() > 0 ? lSectionMatches(mp) : std::vector<MatchSolution>{}) {
        if (s.chain.size() != 2) continue;
        bool same = true;
        for (std::size_t i = 0; i < 2; ++i)
          same = same && s.chain[i].kind == t[front + i].kind &&
                 s.chain[i].connection == t[front + i].connection;
        if (!same) continue;
        for (std::size_t i = 0; i < 2; ++i) x[front + i] = logRhoOfValue(p, t[front + i], s.chain[i].value);
        seeds.push_back(x);
        lSection = true;
      }
    }
    if (!lSection && mask != 0) {
      for (std::size_t i = front; i < t.size(); ++i) {
        x[i] = resonantLogRho(t, i, gammaNow());
        stages.push_back({partElement(t[i], valueOfRho(p, t[i], x[i]))});
      }
      seeds.push_back(x);
    }
  }
}

// The seeds with a part resonating (masks 1..7 of closedFormSeeds).
std::vector<std::vector<double>> resonantSeedsOf(const Problem& p, const Topology& t, const Band& atF0) {
  const std::size_t front = t.size() >= 2 ? t.size() - 2 : 0;
  std::vector<std::vector<double>> seeds;
  closedFormSeeds(p, t, atF0, 1, std::size_t{1} << std::min<std::size_t>(front, 3), seeds);
  return seeds;
}

// Starting points near rho = 1: the closed-form L-section at f0 for the
// last two parts where they are one (the parts before them at rho = 1),
// then rho = 1 everywhere and values spread over rho = e^-2 .. e^2 by a
// fixed sequence.
std::vector<std::vector<double>> seedsOf(const Problem& p, const Topology& t, const Band& atF0) {
  std::vector<std::vector<double>> seeds;
  closedFormSeeds(p, t, atF0, 0, 1, seeds);
  seeds.push_back(std::vector<double>(t.size(), 0));  // rho = 1 everywhere
  std::uint64_t state = 0x5345'4544'5345'4544ULL ^ t.size();
  const std::size_t spread = 2 + 2 * t.size();
  for (std::size_t k = 0; k < spread; ++k) {
    std::vector<double> x(t.size());
    for (double& e : x) e = 4 * nextUniform(state) - 2;
    seeds.push_back(x);
  }
  return seeds;
}

// Starting points over the whole range rho = 1e-3 .. 1e3, where a part's
// own optimum may lie far from rho = 1 (a part that nearly blocks or shorts,
// or one that nearly does nothing): a stratified sequence (each part's log
// rho in its own shuffled strata, so every decade is covered by every part).
std::vector<std::vector<double>> wideSeedsOf(const Topology& t) {
  const std::size_t n = t.size(), count = kWideSeedsPerPart * n;
  std::uint64_t state = 0x5749'4445'5345'4544ULL ^ n;
  std::vector<std::vector<double>> seeds(count, std::vector<double>(n));
  std::vector<std::size_t> strata(count);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < count; ++k) strata[k] = k;
    for (std::size_t k = count; k > 1; --k) {
      const auto j = static_cast<std::size_t>(nextUniform(state) * static_cast<double>(k));
      std::swap(strata[k - 1], strata[std::min(j, k - 1)]);
    }
    for (std::size_t k = 0; k < count; ++k)
      seeds[k][i] =
          kLogRhoLimit *
          (2 * (static_cast<double>(strata[k]) + nextUniform(state)) / static_cast<double>(count) - 1);
  }
  return seeds;
}

struct Optimum {
  std::vector<double> values;
  double worst = 1;
};

// From a seed: the least-p-th chain on |Gamma|, or the seed itself where it
// is better (a closed form at one frequency may be).
Optimum descend(const Problem& p, const Band& band, const Topology& t, const Objective& obj,
                std::vector<double> x) {
  const std::vector<double> seedValues = obj.values(x);
  const double seedWorst = worstOf(p, band, t, seedValues);
  for (const double pExp : {4.0, 16.0, 64.0, 256.0, 1024.0}) minimiseLeastPth(obj, x, pExp, 60);
  Optimum o{obj.values(x), 0};
  o.worst = worstOf(p, band, t, o.values);
  if (!(o.worst <= seedWorst)) o = {seedValues, seedWorst};
  return o;
}

// An optimum taken further by the last steps of the chain on the stretched
// |Gamma|; nullopt where that does not lower it.
std::optional<Optimum> stretchedDescent(const Problem& p, const Band& band, const Topology& t,
                                        const Objective& obj, const Optimum& from) {
  std::vector<double> x(t.size());
  for (std::size_t i = 0; i < t.size(); ++i)
    x[i] = std::clamp(logRhoOfValue(p, t[i], from.values[i]), -kLogRhoLimit, kLogRhoLimit);
  for (const double pExp : {64.0, 256.0, 1024.0}) minimiseLeastPth(obj, x, pExp, 60, true);
  Optimum o{obj.values(x), 0};
  o.worst = worstOf(p, band, t, o.values);
  if (!(o.worst < from.worst)) return std::nullopt;
  return o;
}

// The best two of a set of optima, refined by the pattern search; the best.
Optimum refineBestTwo(const Problem& p, const Band& band, const Topology& t, std::vector<Optimum> found) {
  std::sort(found.begin(), found.end(), [](const Optimum& a, const Optimum& b) { return a.worst < b.worst; });
  found.resize(std::min<std::size_t>(found.size(), 2));
  for (Optimum& o : found) patternSearch(p, band, t, o.values, o.worst);
  return *std::min_element(found.begin(), found.end(),
                           [](const Optimum& a, const Optimum& b) { return a.worst < b.worst; });
}

bool lowerWorst(const Optimum& a, const Optimum& b) { return a.worst < b.worst; }

// Two searches, each refining its best two: the descents from the seeds
// near rho = 1, and the others (from the resonant and the wide seeds, and
// the best few of all taken further on the stretched |Gamma|). The better of
// their results, so that the second search only ever adds.
struct TopologyOptima {
  Optimum best, runnerUp;  // the better of the two searches' results, the other
};

TopologyOptima optimiseTopology(const Problem& p, const Band& band, const Topology& t, const Band& atF0) {
  const Objective obj(p, band, t);
  std::vector<Optimum> near, other;
  for (const std::vector<double>& x : seedsOf(p, t, atF0)) near.push_back(descend(p, band, t, obj, x));
  for (const std::vector<double>& x : resonantSeedsOf(p, t, atF0))
    other.push_back(descend(p, band, t, obj, x));
  // The wide seeds screened by a short descent; the best few go on.
  std::vector<std::pair<double, std::vector<double>>> screened;
  for (std::vector<double> x : wideSeedsOf(t)) {
    minimiseLeastPth(obj, x, 16, kScreenIterations, true);
    screened.emplace_back(worstOf(p, band, t, obj.values(x)), x);
  }
  std::stable_sort(screened.begin(), screened.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < std::min(screened.size(), kScreenedKept); ++k)
    other.push_back(descend(p, band, t, obj, screened[k].second));
  std::vector<Optimum> all = near;
  all.insert(all.end(), other.begin(), other.end());
  std::stable_sort(all.begin(), all.end(), lowerWorst);
  for (std::size_t k = 0; k < std::min(all.size(), kStretchedKept); ++k)
    if (auto o = stretchedDescent(p, band, t, obj, all[k])) other.push_back(std::move(*o));
  const Optimum a = refineBestTwo(p, band, t, near), b = refineBestTwo(p, band, t, other);
  return lowerWorst(b, a) ? TopologyOptima{b, a} : TopologyOptima{a, b};
}

// [SECTION] Buildable

// The members of the series nearest v: two either side (v itself too
// where it is one).
std::vector<double> seriesCandidates(double v, ESeries s) {
  const auto bracket = eSeriesBracket(v, s);
  if (!bracket) return {v};
  std::vector<double> out;
  const auto add = [&](std::optional<double> m) {
    if (m && std::find(out.begin(), out.end(), *m) == out.end()) out.push_back(*m);
  };
  const auto [lo, hi] = *bracket;
  const int reach = lo == hi ? 2 : 1;  // beyond the bracket's own members
  for (int k = reach; k >= 1; --k) add(eSeriesStep(lo, s, -k));
  add(lo);
  add(hi);
  for (int k = 1; k <= reach; ++k) add(eSeriesStep(hi, s, k));
  return out;
}

// Combinations the search of series values tries in full (4^6: six parts).
constexpr std::size_t kSeriesExhaustiveLimit = 4096;

// The best series values: every combination of each part's candidates
// (two members either side) where they are at most kSeriesExhaustiveLimit,
// else every pair of parts over their candidates, the others kept, while
// a pair lowers the worst |Gamma|; then single steps to the next member
// while one lowers it.
std::vector<double> seriesOptimum(const Problem& p, const Band& band, const Topology& t,
                                  const std::vector<double>& values, ESeries s, double& worst) {
  const std::size_t n = t.size();
  std::vector<std::vector<double>> cand(n);
  std::size_t combinations = 1;
  for (std::size_t i = 0; i < n; ++i) {
    cand[i] = seriesCandidates(values[i], s);
    combinations *= cand[i].size();
  }
  std::vector<double> best;
  worst = std::numeric_limits<double>::infinity();
  const auto tryValues = [&](const std::vector<double>& v) {
    const double e = worstOf(p, band, t, v);
    if (best.empty() || e < worst) {
      best = v, worst = e;
      return true;
    }
    return false;
  };
  if (combinations <= kSeriesExhaustiveLimit) {
    for (std::size_t c = 0; c < combinations; ++c) {
      std::vector<double> v(n);
      std::size_t rest = c;  // c in the mixed radix of the candidate counts
      for (std::size_t i = 0; i < n; ++i) {
        v[i] = cand[i][rest % cand[i].size()];
        rest /= cand[i].size();
      }
      tryValues(v);
    }
  } else {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = roundToESeries(values[i], s).value_or(values[i]);
    tryValues(v);
    for (bool improved = true; improved;) {
      improved = false;
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
          for (const double a : cand[i])
            for (const double b : cand[j]) {
              std::vector<double> w = best;
              w[i] = a;
              w[j] = b;
              if (w != best && tryValues(w)) improved = true;
            }
    }
  }
  for (bool improved = true; improved;) {
    improved = false;
    for (std::size_t i = 0; i < n; ++i) {
      for (const int step : {1, -1}) {
        const auto m = eSeriesStep(best[i], s, step);
        if (!m) continue;
        std::vector<double> v = best;
        v[i] = *m;
        const double e = worstOf(p, band, t, v);
        if (e < worst) best = v, worst = e, improved = true;
      }
    }
  }
  return best;
}

constexpr double kEdgeStep = 1.005, kEdgeRange = 10;
constexpr int kEdgeBisections = 40;

// The band edge on one side of f0 where the SWR first exceeds the limit,
// by steps of 0.5 % and then bisection; `open` when it stays within up to
// f0/10 or 10 f0.
double edgeOf(const LoadSource& load, const Problem& p, const std::vector<Stage>& stages, double gammaLimit,
              bool upwards, bool& open) {
  const double ratio = upwards ? kEdgeStep : 1 / kEdgeStep;
  std::vector<double> f;
  for (double x = p.f0 * ratio; upwards ? x < p.f0 * kEdgeRange : x > p.f0 / kEdgeRange; x *= ratio)
    f.push_back(x);
  f.push_back(upwards ? p.f0 * kEdgeRange : p.f0 / kEdgeRange);
  std::vector<double> mags;
  Band(load, f, p.z0, p.lightSpeed, *p.stop).magnitudes(stages, mags);
  std::size_t firstBad = 0;
  while (firstBad < f.size() && mags[firstBad] <= gammaLimit) ++firstBad;
  if (firstBad == f.size()) {
    open = true;
    return f.back();
  }
  double good = firstBad == 0 ? p.f0 : f[firstBad - 1], bad = f[firstBad];
  for (int i = 0; i < kEdgeBisections; ++i) {
    const double mid = (good + bad) / 2;
    (Band(load, {mid}, p.z0, p.lightSpeed, *p.stop).worst(stages) <= gammaLimit ? good : bad) = mid;
  }
  return good;
}

double gammaOfSwr(double swr) { return (swr - 1) / (swr + 1); }

// Share of the copies, drawn as F10 draws its trials from the generator's
// start (a lossy part's ESR keeps its value), whose SWR stays within the
// limit over the whole band.
double yieldOf(const Band& band, const std::vector<ElementValues>& chain, const Tolerances& tol,
               std::size_t copies, double swrLimit) {
  std::uint64_t rng = kRandomSeed;
  std::size_t passing = 0;
  std::vector<ElementValues> copy = chain;
  for (std::size_t c = 0; c < copies; ++c) {
    for (std::size_t k = 0; k < chain.size(); ++k) drawElementCopy(copy[k], chain[k], tol, rng);
    std::vector<Stage> stages;
    for (const ElementValues& e : copy) stages.push_back({e});
    if (swrOf(band.worst(stages)) <= swrLimit) ++passing;
  }
  return copies == 0 ? 0 : 100.0 * static_cast<double>(passing) / static_cast<double>(copies);
}

}  // namespace

// [SECTION] Driver

std::string broadbandOptionsProblem(const BroadbandOptions& o) {
  auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  if (!positive(o.z0Ohm)) return "Z0 must be above 0";
  if (!positive(o.f1Mhz) || !positive(o.f2Mhz)) return "the band's frequencies must be above 0";
  if (o.f1Mhz > o.f2Mhz) return "the band must have F1 <= F2";
  if (o.f0Mhz && !positive(*o.f0Mhz)) return "f0 must be above 0";
  if (o.maxParts < 1 || o.maxParts > 8) return "the number of elements must be 1..8";
  for (const Topology& t : o.topologies)
    if (t.empty() || t.size() > 8) return "a topology has 1..8 parts";
  if ((o.qL && !positive(*o.qL)) || (o.qC && !positive(*o.qC))) return "Q must be above 0";
  if (o.tolLPercent.has_value() != o.tolCPercent.has_value()) return "the yield needs both tolerances";
  if (o.tolLPercent &&
      (!(*o.tolLPercent >= 0 && *o.tolLPercent <= 100) || !(*o.tolCPercent >= 0 && *o.tolCPercent <= 100)))
    return "tolerances must be 0..100 %";
  if (o.copies < 1 || o.copies > 1000000) return "the number of copies must be 1..1000000";
  if (!(o.swrLimit > 1) || !std::isfinite(o.swrLimit)) return "the SWR limit must be above 1";
  if (o.load.table && !(o.load.tableRows >= 1)) return "the load table holds no rows";
  if (o.load.model && !positive(o.load.model->rOhm)) return "the load model needs R above 0";
  if (o.load.measured && o.load.measured->points.empty()) return "the load file holds no points";
  if (!o.load.table && !o.load.measured && !o.load.model &&
      !(positive(o.load.fixedOhm.re) && std::isfinite(o.load.fixedOhm.im)))
    return "the load needs a finite R above 0 and a finite X";
  return "";
}

namespace {

// The load's start point for the net files, and where the evaluation must
// form the model's Gamma itself.
LoadSource loadSourceOf(const BroadbandOptions& o, double f0, BroadbandResult& r) {
  LoadSource src;
  src.start.z0Ohm = o.z0Ohm;
  src.start.lightSpeed = o.lightSpeed;
  src.start.evalTo = 0;
  MatchProblem mp;
  mp.z0Ohm = o.z0Ohm;
  mp.f0Mhz = f0;
  if (o.load.model) {
    if (const auto s = loadModelStartPoint(*o.load.model, f0, o.z0Ohm)) {
      src.start.start = *s;
    } else {
      // No start form holds L and C together: the net file holds the
      // model's impedance at f0.
      const Complex g = loadModelGamma(*o.load.model, f0, o.z0Ohm);
      const Cx z = o.z0Ohm * (1.0 + Cx(g.re, g.im)) / (1.0 - Cx(g.re, g.im));
      src.start.start = matchStartPoint(mp, MatchLoad{{z.real(), z.imag()}});
      src.direct = o.load.model;
      r.startFollowsLoad = false;
    }
  } else {
    src.start.start =
        matchStartPoint(mp, MatchLoad{o.load.fixedOhm, o.load.table, o.load.tableRows, o.load.measured});
  }
  src.start.nodes[0] = src.start.start.gamma;
  r.start = src.start.start;
  return src;
}

// The measured points of a load file as frequency and impedance.
std::vector<LoadPoint> filePointsOf(const BroadbandLoad& load) {
  std::vector<LoadPoint> points;
  if (load.measured) {
    for (const MeasuredPoint& m : load.measured->points) {
      const Cx g(m.gamma.re, m.gamma.im), z = load.measured->referenceOhm * (1.0 + g) / (1.0 - g);
      points.push_back({m.fMhz, {z.real(), z.imag()}});
    }
  } else if (load.table) {
    const int rows = toWhole(load.tableRows, 0, kLoadRowsMax).value_or(0);
    for (int k = 1; k <= rows; ++k) {
      const auto& row = (*load.table)[static_cast<std::size_t>(k)];
      points.push_back({row[0], {row[1], row[2]}});
    }
  }
  return points;
}

// Every 1 % of the band and the load file's own frequencies inside it.
std::vector<double> bandFrequencies(const BroadbandOptions& o) {
  if (o.f1Mhz == o.f2Mhz) return {o.f1Mhz};
  std::vector<double> f = frequenciesByPoints(o.f1Mhz, o.f2Mhz, 101);
  for (const LoadPoint& p : filePointsOf(o.load))
    if (p.fMhz > o.f1Mhz && p.fMhz < o.f2Mhz) f.push_back(p.fMhz);
  std::sort(f.begin(), f.end());
  f.erase(std::unique(f.begin(), f.end()), f.end());
  return f;
}

// The model the bound holds for: given, or recognised in the table's points
// inside the band.
std::optional<LoadModel> boundModelOf(const BroadbandOptions& o) {
  if (o.load.model) {
    const LoadModel& m = *o.load.model;
    return m.lUh.has_value() != m.cPf.has_value() ? o.load.model : std::nullopt;
  }
  std::vector<LoadPoint> points;
  for (const LoadPoint& p : filePointsOf(o.load))
    if (p.fMhz >= o.f1Mhz && p.fMhz <= o.f2Mhz && std::isfinite(p.zOhm.re) && std::isfinite(p.zOhm.im))
      points.push_back(p);
  return recogniseLoadModel(points);
}

// The listed network's chain: each part with its loss, as scored.
std::vector<ElementValues> chainOf(const Topology& t, const std::vector<double>& values,
                                   const std::vector<double>& loss) {
  std::vector<ElementValues> chain;
  for (const Stage& s : stagesOf(t, values, loss)) chain.push_back(s.e);
  return chain;
}

struct Context {
  const BroadbandOptions& o;
  Problem p;
  LoadSource load;
  const Band& band;   // the fast evaluation, for the search
  const Band& exact;  // the same band exact, for every figure reported
  const Band& atF0;   // f0 alone
  const BroadbandResult& result;
};

BroadbandNetwork networkFor(const Context& cx, const Topology& t) {
  const Problem& p = cx.p;
  BroadbandNetwork n;
  n.topology = t;
  const TopologyOptima optima = optimiseTopology(p, cx.band, t, cx.atF0);
  n.values = optima.best.values;
  // The last +-0.5 % pass again in the exact evaluation every figure comes
  // from, so that no such move lowers the listed worst SWR either.
  double worst = worstOf(p, cx.exact, t, n.values);
  patternSearch(p, cx.exact, t, n.values, worst, kFinalStep);
  n.lossOhm = lossesOf(p, t, n.values);
  n.worstSwr = swrOf(worst);
  std::vector<double> listed = n.values, listedLoss = n.lossOhm;
  double listedWorst = worst;
  if (cx.o.series) {
    // From both searches' optima: the series values near a slightly worse
    // continuous optimum (a part that vanished at another value, ...) may
    // be the better ones.
    double searched = 0, fromRunnerUp = 0;
    n.seriesValues = seriesOptimum(p, cx.band, t, n.values, *cx.o.series, searched);
    std::vector<double> other =
        seriesOptimum(p, cx.band, t, optima.runnerUp.values, *cx.o.series, fromRunnerUp);
    if (fromRunnerUp < searched) n.seriesValues = std::move(other);
    n.seriesLossOhm = lossesOf(p, t, n.seriesValues);
    const double w = worstOf(p, cx.exact, t, n.seriesValues);
    n.seriesWorstSwr = swrOf(w);
    listed = n.seriesValues;
    listedLoss = n.seriesLossOhm;
    listedWorst = w;
  }
  n.listedWorstSwr = swrOf(listedWorst);
  for (std::size_t i = 0; i < t.size(); ++i)
    n.normalisedAtF0.push_back(std::exp(logRhoOfValue(p, t[i], listed[i])));
  n.bodeFanoGamma = cx.result.bodeFanoGamma;
  n.chain = chainOf(t, listed, listedLoss);
  n.gammaAtF0 = chainInputGamma(broadbandChainModel(cx.result, n, p.z0, p.lightSpeed), p.f0);
  // The band around f0 with SWR <= limit, in the listed network's loss.
  const std::vector<Stage> stages = stagesOf(t, listed, listedLoss);
  const double limit = gammaOfSwr(cx.o.swrLimit);
  if (Band(cx.load, {p.f0}, p.z0, p.lightSpeed, *p.stop).worst(stages) <= limit) {
    n.bandFound = true;
    n.bandHighMhz = edgeOf(cx.load, p, stages, limit, true, n.highOpen);
    n.bandLowMhz = edgeOf(cx.load, p, stages, limit, false, n.lowOpen);
  }
  if (cx.o.tolLPercent) {
    Tolerances tol;
    tol.l = *cx.o.tolLPercent;
    tol.c = *cx.o.tolCPercent;
    n.yieldPercent = yieldOf(cx.exact, n.chain, tol, cx.o.copies, cx.o.swrLimit);
  }
  return n;
}

}  // namespace

ChainModel broadbandChainModel(const BroadbandResult& r, const BroadbandNetwork& n, double z0Ohm,
                               double lightSpeed) {
  ChainModel m;
  m.z0Ohm = z0Ohm;
  m.lightSpeed = lightSpeed;
  m.points = 1;
  m.start = r.start;
  m.nodes[0] = r.start.gamma;
  const std::size_t count = std::min<std::size_t>(n.chain.size(), 8);
  for (std::size_t i = 0; i < count; ++i) m.elements[i + 1] = n.chain[i];
  m.evalTo = static_cast<double>(count);
  return m;
}

namespace {

// The search of optimiseBroadband into `r` (Stopped on request).
void searchBroadband(const BroadbandOptions& o, const StopCheck& stop, BroadbandResult& r) {
  const double f0 = o.f0Mhz.value_or((o.f1Mhz + o.f2Mhz) / 2);
  r.f0Mhz = f0;
  r.fMhz = bandFrequencies(o);
  stop.throwIfRequested();
  const LoadSource load = loadSourceOf(o, f0, r);
  const Band band(load, r.fMhz, o.z0Ohm, o.lightSpeed, stop, BlockMath::Fast);
  const Band exact(load, r.fMhz, o.z0Ohm, o.lightSpeed, stop);
  r.boundModel = boundModelOf(o);
  stop.throwIfRequested();
  if (r.boundModel && o.f2Mhz > o.f1Mhz) r.bodeFanoGamma = bodeFanoGamma(*r.boundModel, o.f1Mhz, o.f2Mhz);
  const double loadWorst = exact.worst({});
  r.loadWorstSwr = swrOf(loadWorst);

  const Band atF0(load, {f0}, o.z0Ohm, o.lightSpeed, stop);  // for the closed-form seeds
  Context cx{o, Problem{o.z0Ohm, f0, o.lightSpeed, o.qL, o.qC, &stop}, load, band, exact, atF0, r};
  if (loadWorst < 1e-9) {
    // Already matched over the band: the empty network.
    r.matched = true;
    BroadbandNetwork n;
    n.worstSwr = n.listedWorstSwr = r.loadWorstSwr;
    n.gammaAtF0 = chainInputGamma(broadbandChainModel(r, n, o.z0Ohm, o.lightSpeed), f0);
    n.bandFound = true;
    n.lowOpen = n.highOpen = true;
    n.bandLowMhz = f0 / kEdgeRange;
    n.bandHighMhz = f0 * kEdgeRange;
    if (o.tolLPercent) n.yieldPercent = 100;
    r.networks.push_back(n);
    return;
  }

  std::vector<Topology> topologies;
  for (const Topology& t : o.topologies.empty() ? ladderTopologies(o.maxParts) : o.topologies) {
    const Topology c = canonicalTopology(t);
    const bool seen = std::any_of(topologies.begin(), topologies.end(),
                                  [&](const Topology& u) { return canonicalTopology(u) == c; });
    if (!seen) topologies.push_back(t);
  }
  // The largest jobs (the last topologies) first.
  const std::size_t jobs = topologies.size();
  std::vector<std::optional<BroadbandNetwork>> found(jobs);
  parallelJobs(
      jobs, o.threads, [&](std::size_t k) { found[jobs - 1 - k] = networkFor(cx, topologies[jobs - 1 - k]); },
      o.progress, stop);
  for (auto& n : found)
    if (n) r.networks.push_back(std::move(*n));
  std::stable_sort(
      r.networks.begin(), r.networks.end(), [&](const BroadbandNetwork& a, const BroadbandNetwork& b) {
        if (o.rankByYield && a.yieldPercent != b.yieldPercent) return a.yieldPercent > b.yieldPercent;
        // The SWR to 9 decimals, then the network of fewer parts first.
        const double sa = std::round(a.listedWorstSwr * 1e9), sb = std::round(b.listedWorstSwr * 1e9);
        if (sa != sb) return sa < sb;
        return a.topology.size() < b.topology.size();
      });
}

}  // namespace

BroadbandResult optimiseBroadband(const BroadbandOptions& o) {
  BroadbandResult r;
  r.error = broadbandOptionsProblem(o);
  if (!r.error.empty()) return r;
  try {
    searchBroadband(o, o.stop ? *o.stop : kNeverStop, r);
  } catch (const Stopped&) {
    BroadbandResult cancelled;
    cancelled.cancelled = true;
    return cancelled;
  }
  return r;
}

double ladderWorstSwr(const BroadbandOptions& o, const BroadbandResult& r, const Topology& t,
                      const std::vector<double>& values, const std::vector<double>& lossOhm) {
  BroadbandResult scratch;
  const LoadSource load = loadSourceOf(o, r.f0Mhz, scratch);
  return swrOf(Band(load, r.fMhz, o.z0Ohm, o.lightSpeed, kNeverStop).worst(stagesOf(t, values, lossOhm)));
}

}  // namespace vtr
