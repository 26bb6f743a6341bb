// Matching synthesis. Index:
//   [SECTION] Element values   reactance, susceptance and line angle in the program's units
//   [SECTION] L-sections       the two-element closed-form matches
//   [SECTION] Stubs            line section plus open or short stub
//   [SECTION] Quarter-wave     sqrt(Z0 R) section, directly or after a line
//
// The load and chain as the engine holds them: rf/match_chain; the
// sweep of a network: rf/match_sweep; the listing texts of its
// elements: rf/element_texts.
// The closed forms work in normalised quantities with std::complex; every
// element value is then converted to the unit the element table holds with
// the program's own constants, so the program's formulas give back the
// reactance, susceptance or electrical angle that the closed form asked for.
#include "rf/matching_synthesis.h"
#include "rf/match_chain.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "core/error_policy.h"
#include "core/number_format.h"
#include "rf/chain_response.h"
#include "rf/element_kinds.h"
#include "rf/elements/transmission_line.h"
#include "rf/engine_constants.h"

namespace vtr {

namespace {

using Cx = std::complex<double>;

// A normalised reactance or susceptance below this is no element at all.
constexpr double kNothing = 1e-12;

// |Gamma| at f0 in the ideal model up to which a closed form counts as a match.
constexpr double kIdealMatch = 1e-9;

// Character codes of the line connections "0".."4".
constexpr double kLineCascade = '0', kOpenSeries = '1', kShortSeries = '2', kOpenParallel = '3',
                 kShortParallel = '4';

bool allFinite(const ElementValues& e) {
  return isUsable(e.value) && isUsable(e.aux0) && isUsable(e.aux1) && isUsable(e.aux2);
}

// [SECTION] Element values

// omega in the program's units: 2*pi*f0 with f0 in MHz (so omega*L is ohm
// for L in uH, omega*C*1E-6 is siemens for C in pF).
double omegaOf(const MatchProblem& p) { return 2 * piConst * p.f0Mhz; }

// Series reactance x (normalised to Z0):
//   x > 0: L = X/(2 pi f0)            (series L adds 2 pi f0 L / Z0)
//   x < 0: C = -1/(2 pi f0 X 1E-6)    (series C adds -1/(2 pi f0 C 1E-6 Z0))
ElementValues seriesReactance(const MatchProblem& p, double x) {
  const double ohm = x * p.z0Ohm;
  if (x > 0) return {kKindL, ohm / omegaOf(p), kConnSeries, 0, 0, 0};
  return {kKindC, -1 / (omegaOf(p) * ohm * 1E-6), kConnSeries, 0, 0, 0};
}

// Shunt susceptance b (normalised to 1/Z0):
//   b > 0: C = B/(2 pi f0 1E-6)       (parallel C adds 2 pi f0 C 1E-6 Z0)
//   b < 0: L = -1/(2 pi f0 B)         (parallel L adds -Z0/(2 pi f0 L))
ElementValues shuntSusceptance(const MatchProblem& p, double b) {
  const double siemens = b / p.z0Ohm;
  if (b > 0) return {kKindC, siemens / (omegaOf(p) * 1E-6), kConnParallel, 0, 0, 0};
  return {kKindL, -1 / (omegaOf(p) * siemens), kConnParallel, 0, 0, 0};
}

// A line element of electrical angle theta (radians, beta*le) on a line of
// impedance zlOhm. The program takes le = length/v and beta = (pi*2)/lambda
// with its own pi, so the length is theta*v/beta with that same beta.
ElementValues lineOfAngle(const MatchProblem& p, double zlOhm, double theta, double connection) {
  ElementValues e{kKindT, 0, connection, zlOhm, p.velocityFactor, 0};
  const LineConstants c = lineConstants(e, p.f0Mhz, p.lightSpeed, p.z0Ohm);
  e.value = theta * p.velocityFactor / c.beta;
  return e;
}

// Lossless line of angle theta, impedances normalised to the line:
//   zin = (z cos(theta) + j sin(theta)) / (cos(theta) + j z sin(theta)).
Cx losslessLine(Cx z, double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  return (z * c + Cx(0, s)) / (c + Cx(0, 1) * z * s);
}

// An angle brought into [0, pi): the line repeats every half wavelength.
double halfTurn(double theta) {
  double t = std::fmod(theta, std::numbers::pi);
  if (t < 0) t += std::numbers::pi;
  if (t >= std::numbers::pi) t -= std::numbers::pi;
  return t;
}

// A line section in cascade. Within 1e-3 of an odd quarter wave it is
// written as two halves: there the program's lossless tanh divides
// 1 + cos(2 theta), which is near 0, and loses the digits the match needs.
void appendCascade(std::vector<ElementValues>& chain, const MatchProblem& p, double zlOhm, double theta) {
  if (theta < kNothing) return;  // no line at all
  if (std::abs(std::cos(theta)) < 1e-3) {
    chain.push_back(lineOfAngle(p, zlOhm, theta / 2, kLineCascade));
    chain.push_back(lineOfAngle(p, zlOhm, theta / 2, kLineCascade));
  } else {
    chain.push_back(lineOfAngle(p, zlOhm, theta, kLineCascade));
  }
}

bool sameChain(const std::vector<ElementValues>& a, const std::vector<ElementValues>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const ElementValues &x = a[i], &y = b[i];
    if (x.kind != y.kind || x.connection != y.connection) return false;
    if (std::abs(x.value - y.value) > 1e-9 * std::max(std::abs(x.value), std::abs(y.value))) return false;
  }
  return true;
}

// The program's open and short stub ends lie 1e-12 inside the rim, and its
// lossless line divides by 1 + cos(2 theta). For a load of high Q the two
// move a closed-form stub match off the centre by up to a few 1e-7 in the
// program's evaluation. Newton steps on the last two lengths (the line
// section and the stub), with the program's evaluation at f0 and a
// difference Jacobian, bring it back; a step that does not lower |Gamma|
// is not taken.
void refineLengthsInProgram(const MatchProblem& p, std::vector<ElementValues>& chain) {
  if (chain.size() < 2 || chain.size() > 8) return;
  ChainModel m = matchChainModel(p, MatchLoad{p.loadOhm}, chain);
  const std::size_t rowA = chain.size() - 1, rowB = chain.size();  // model rows: line, stub
  auto gammaWith = [&](double a, double b) {
    m.elements[rowA].value = a;
    m.elements[rowB].value = b;
    const Complex g = chainInputGamma(m, p.f0Mhz);
    return Cx(g.re, g.im);
  };
  double a = chain[rowA - 1].value, b = chain[rowB - 1].value;
  Cx g = gammaWith(a, b);
  for (int step = 0; step < 8 && std::abs(g) > 1e-14; ++step) {
    const double ha = a * 1e-7, hb = b * 1e-7;
    const Cx dA = (gammaWith(a + ha, b) - g) / ha, dB = (gammaWith(a, b + hb) - g) / hb;
    // [Re dA  Re dB] [da]   [-Re g]
    // [Im dA  Im dB] [db] = [-Im g]
    const double det = dA.real() * dB.imag() - dB.real() * dA.imag();
    const double da = (-g.real() * dB.imag() + g.imag() * dB.real()) / det;
    const double db = (-dA.real() * g.imag() + dA.imag() * g.real()) / det;
    const double na = a + da, nb = b + db;
    if (!isUsable(na) || !isUsable(nb) || !(na > 0) || !(nb > 0)) break;
    const Cx ng = gammaWith(na, nb);
    if (!(std::abs(ng) < std::abs(g))) break;
    a = na;
    b = nb;
    g = ng;
  }
  chain[rowA - 1].value = a;
  chain[rowB - 1].value = b;
}

// Adds the solution unless it is empty, holds a value that is not finite or
// not above 0, does not match in the ideal model (a load so far out that
// the closed form runs out of digits), or equals one already listed. A stub
// match is refined in the program's evaluation after the ideal check.
void addSolution(std::vector<MatchSolution>& out, const MatchProblem& p, MatchFamily family,
                 std::vector<ElementValues> chain) {
  if (chain.empty()) return;
  for (const ElementValues& e : chain) {
    if (!allFinite(e) || !(e.value > 0)) return;
  }
  if (!(idealInputGamma(p, chain) <= kIdealMatch)) return;
  if (family == MatchFamily::Stub) refineLengthsInProgram(p, chain);
  for (const MatchSolution& s : out) {
    if (sameChain(s.chain, chain)) return;
  }
  out.push_back({family, std::move(chain)});
}

Cx normalisedLoad(const MatchProblem& p) { return Cx(p.loadOhm.re, p.loadOhm.im) / p.z0Ohm; }

}  // namespace

// Textbook impedances in ohm, element by element from the load:
//   series L: Z += j w L             series C: Z += -j/(w C 1E-6)
//   shunt C:  Y += j w C 1E-6        shunt L:  Y += -j/(w L)
//   line section: Zin = Zl (Z + j Zl tan(theta))/(Zl + j Z tan(theta)), theta = beta le
//   open stub: Zs = -j Zl cot(theta)  short stub: Zs = j Zl tan(theta), in series or parallel
// with w, beta and le formed from the program's constants as the element values were.
double idealInputGamma(const MatchProblem& p, const std::vector<ElementValues>& chain) {
  const double w = omegaOf(p);
  const Cx j(0, 1);
  Cx z(p.loadOhm.re, p.loadOhm.im);
  auto addSeries = [&](Cx zs) { z += zs; };
  auto addShunt = [&](Cx ys) { z = 1.0 / (1.0 / z + ys); };
  for (const ElementValues& e : chain) {
    const bool series = e.connection == kConnSeries;
    if (isKind<Inductor>(e.kind)) {
      series ? addSeries(j * (w * e.value)) : addShunt(-j / (w * e.value));
    } else if (isKind<Capacitor>(e.kind)) {
      series ? addSeries(-j / (w * e.value * 1E-6)) : addShunt(j * (w * e.value * 1E-6));
    } else if (isKind<TransmissionLine>(e.kind)) {
      const double zl = e.aux0;
      const double theta = e.value * lineConstants(e, p.f0Mhz, p.lightSpeed, p.z0Ohm).beta / e.aux1;
      const int conn = lineConnection(e.connection);
      if (conn == 0) {
        z = losslessLine(z / zl, theta) * zl;
        continue;
      }
      const bool open = conn == 1 || conn == 3;
      const Cx zs = open ? -j * zl / std::tan(theta) : j * zl * std::tan(theta);
      (conn <= 2) ? addSeries(zs) : addShunt(1.0 / zs);
    } else {
      return std::numeric_limits<double>::quiet_NaN();  // no element of a match
    }
  }
  return std::abs((z - p.z0Ohm) / (z + p.z0Ohm));
}

bool loadIsMatched(const MatchProblem& p) {
  const Cx z = normalisedLoad(p);
  return std::abs((z - 1.0) / (z + 1.0)) < 1e-9;
}

// [SECTION] L-sections

namespace {

// One order of the L-section. The first element moves the load's value w
// (z when the series element comes first, y when the shunt one does) to
// w1 = Re(w) + j(Im(w) + a) on the circle where 1/w1 has real part 1:
// (Im(w) + a)^2 = Re(w)(1 - Re(w)), which needs Re(w) <= 1. The second
// element cancels Im(1/w1).
void addLSections(std::vector<MatchSolution>& out, const MatchProblem& p, Cx w, bool seriesFirst) {
  const double re = w.real(), im = w.imag();
  if (!(re <= 1)) return;
  const double root = std::sqrt(re * (1 - re));
  for (double sign : {1.0, -1.0}) {
    const double a = -im + sign * root;
    const double second = -(1.0 / Cx(re, im + a)).imag();
    std::vector<ElementValues> chain;
    if (std::abs(a) >= kNothing) {
      chain.push_back(seriesFirst ? seriesReactance(p, a) : shuntSusceptance(p, a));
    }
    if (std::abs(second) >= kNothing) {
      chain.push_back(seriesFirst ? shuntSusceptance(p, second) : seriesReactance(p, second));
    }
    // A load on the r = 1 (or g = 1) circle needs only one of the two.
    const MatchFamily family = chain.size() == 1 ? MatchFamily::SingleElement : MatchFamily::LSection;
    addSolution(out, p, family, std::move(chain));
  }
}

}  // namespace

std::vector<MatchSolution> lSectionMatches(const MatchProblem& p) {
  std::vector<MatchSolution> out;
  const Cx z = normalisedLoad(p);
  if (!(z.real() > 0) || !isUsable(z.real()) || !isUsable(z.imag())) return out;
  addLSections(out, p, z, true);         // series x, then shunt b
  addLSections(out, p, 1.0 / z, false);  // shunt b, then series x
  return out;
}

// [SECTION] Stubs

namespace {

// Angles theta in [0, pi) at which a lossless line turns w (normalised to
// the line) into a value of real part k:
//   Re((w + j t)/(1 + j w t)) = p(1 + t^2)/((1 - q t)^2 + p^2 t^2) = k, t = tan(theta),
//   A t^2 + B t + C = 0 with A = p - k|w|^2, B = 2kq, C = p - k;
// with t = tan(theta) and phi = 2 theta this is
//   (C - A) cos(phi) + B sin(phi) = -(A + C),
// which has no singular point at a quarter wave (t infinite).
std::vector<double> anglesToRealPart(Cx w, double k) {
  const double p = w.real(), q = w.imag();
  const double a = p - k * std::norm(w), b = 2 * k * q, c = p - k;
  const double amp = std::hypot(c - a, b);
  std::vector<double> out;
  if (!(amp > 0) || !isUsable(amp)) return out;  // w = 1: the line changes nothing
  double ratio = -(a + c) / amp;
  if (std::abs(ratio) > 1 + 1e-12 || !isUsable(ratio)) return out;  // circle not reached
  ratio = std::clamp(ratio, -1.0, 1.0);
  const double psi = std::atan2(b, c - a), spread = std::acos(ratio);
  for (double phi : {psi + spread, psi - spread}) {
    const double theta = halfTurn(phi / 2);
    bool seen = false;
    for (double t : out) seen = seen || std::abs(t - theta) < 1e-12;
    if (!seen) out.push_back(theta);
  }
  return out;
}

// Shortest stub angle (0, pi) whose normalised admittance (parallel) or
// impedance (series) is j*v, for an open or a short stub:
//   open:  j tan(theta) in the parallel case, -j cot(theta) in series;
//   short: -j cot(theta) in the parallel case, j tan(theta) in series.
double stubAngle(double v, bool tangent) {
  if (tangent) return halfTurn(std::atan(v));  // tan(theta) = v
  return std::atan2(1.0, -v);                  // cot(theta) = -v
}

}  // namespace

std::vector<MatchSolution> stubMatches(const MatchProblem& p) {
  std::vector<MatchSolution> out;
  const double zl = p.lineOhm;
  const Cx zLoad = Cx(p.loadOhm.re, p.loadOhm.im) / zl;  // normalised to the line
  if (!(zLoad.real() > 0) || !isUsable(std::abs(zLoad))) return out;

  for (bool parallel : {true, false}) {
    // Parallel: the admittance after the line needs Re(Y) Z0 = 1, that is a
    // line-normalised Re(y) = Zl/Z0. Series: Re(Z)/Z0 = 1, Re(z) = Z0/Zl.
    const Cx w = parallel ? 1.0 / zLoad : zLoad;
    const double k = parallel ? zl / p.z0Ohm : p.z0Ohm / zl;
    for (double theta : anglesToRealPart(w, k)) {
      const Cx w1 = losslessLine(w, theta);
      // What is left to cancel, normalised to the line: -Im of the node.
      const double cancel = -w1.imag();
      if (std::abs(cancel) < kNothing) continue;  // the line alone matches
      for (bool open : {true, false}) {
        // Parallel open stub and series short stub give j tan(theta).
        const bool tangent = (parallel == open);
        const double stub = stubAngle(cancel, tangent);
        const double conn =
            parallel ? (open ? kOpenParallel : kShortParallel) : (open ? kOpenSeries : kShortSeries);
        std::vector<ElementValues> chain;
        appendCascade(chain, p, zl, theta);
        chain.push_back(lineOfAngle(p, zl, stub, conn));
        addSolution(out, p, MatchFamily::Stub, std::move(chain));
      }
    }
  }
  return out;
}

// [SECTION] Quarter-wave

std::vector<MatchSolution> quarterWaveMatches(const MatchProblem& p) {
  std::vector<MatchSolution> out;
  const Cx zLoad(p.loadOhm.re, p.loadOhm.im);
  if (!(zLoad.real() > 0) || !isUsable(std::abs(zLoad))) return out;

  // The quarter-wave section of impedance sqrt(Z0 R) at the real R, as two
  // eighth-wave halves.
  auto add = [&](const std::vector<ElementValues>& before, double rOhm) {
    const double zq = std::sqrt(p.z0Ohm * rOhm);
    std::vector<ElementValues> chain = before;
    chain.push_back(lineOfAngle(p, zq, std::numbers::pi / 4, kLineCascade));
    chain.push_back(lineOfAngle(p, zq, std::numbers::pi / 4, kLineCascade));
    addSolution(out, p, MatchFamily::QuarterWave, std::move(chain));
  };

  if (std::abs(zLoad.imag()) < kNothing * p.z0Ohm) {
    add({}, zLoad.real());
    return out;
  }
  // Gamma on the line turns by -2 theta: real and largest where its angle
  // is 0, real and smallest where it is pi.
  const double zl = p.lineOhm;
  const Cx zn = zLoad / zl;
  const double angle = std::arg((zn - 1.0) / (zn + 1.0));
  for (double target : {0.0, std::numbers::pi}) {
    const double theta = halfTurn((angle - target) / 2);
    std::vector<ElementValues> line;
    appendCascade(line, p, zl, theta);
    const double rOhm = losslessLine(zn, theta).real() * zl;
    if (rOhm > 0 && isUsable(rOhm)) add(line, rOhm);
  }
  return out;
}

std::vector<MatchSolution> allMatches(const MatchProblem& p) {
  std::vector<MatchSolution> out = lSectionMatches(p);
  for (auto* family : {&stubMatches, &quarterWaveMatches}) {
    for (MatchSolution& s : family(p)) out.push_back(std::move(s));
  }
  return out;
}

std::string_view matchFamilyName(MatchFamily f) {
  switch (f) {
    case MatchFamily::LSection:
      return "L-section";
    case MatchFamily::SingleElement:
      return "single element";
    case MatchFamily::Stub:
      return "single stub";
    case MatchFamily::QuarterWave:
      return "quarter-wave";
  }
  return "";
}

}  // namespace vtr
