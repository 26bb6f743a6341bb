// Load models: the grammar, the impedance over frequency, the start point
// and the fit to measured points.
#include "rf/load_model.h"

#include <cmath>
#include <complex>

#include "core/c_number_text.h"
#include "core/error_policy.h"
#include "core/number_reader.h"
#include "rf/engine_constants.h"

namespace vtr {

namespace {

using Cx = std::complex<double>;

// A number with an optional scale letter: "30p", "5n", "1.2u", "3m", "100".
std::optional<double> scaledNumber(std::string_view text) {
  double scale = 1;
  // The check for empty text comes first because back() on an empty view is undefined. An empty
  // text then goes on to wholeNumber with scale 1.
  if (!text.empty()) {
    switch (text.back()) {
      case 'p':
        scale = 1e-12;
        break;
      case 'n':
        scale = 1e-9;
        break;
      case 'u':
        scale = 1e-6;
        break;
      case 'm':
        scale = 1e-3;
        break;
      default:
        break;
    }
    // A scale still at 1 means no letter matched, so an unknown letter stays in the text for
    // wholeNumber to judge. "30p" becomes "30" with scale 1e-12.
    if (scale != 1) text.remove_suffix(1);
  }
  const std::optional<double> v = wholeNumber(text);
  if (!v || !std::isfinite(*v * scale)) return std::nullopt;
  return *v * scale;
}

// With f in MHz this is in radians per microsecond, so w times uH gives ohms directly, while w
// times pF needs 1E-6 to give siemens. At 100 MHz w is about 628.3: 1 uH is 628.3 ohm and 10 pF is
// 0.00628 S.
double omega(double fMhz) { return 2 * piConst * fMhz; }

}  // namespace

std::optional<LoadModel> parseLoadModel(std::string_view text, std::string& error) {
  LoadModel m;
  const std::size_t colon = text.find(':');
  const std::string_view form = text.substr(0, colon);
  // Without a colon, form is the whole text, so a bare "series" would pass the name test; the npos
  // check rejects it.
  if (colon == std::string_view::npos || (form != "series" && form != "parallel")) {
    error = "the load model must start with series: or parallel:";
    return std::nullopt;
  }
  m.parallel = form == "parallel";
  std::string_view rest = text.substr(colon + 1);
  bool haveR = false;
  // The second condition lets "series:" enter the loop once, where its empty part is refused,
  // instead of returning a model without R.
  while (!rest.empty() || !haveR) {
    const std::size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    // The length test runs first so that part[0] and part[1] exist and at least one character of
    // value follows the '='.
    if (part.size() < 3 || part[1] != '=' || (part[0] != 'R' && part[0] != 'L' && part[0] != 'C')) {
      error = "each part of the load model is R=, L= or C= with a value: " + std::string(part);
      return std::nullopt;
    }
    const std::optional<double> v = scaledNumber(part.substr(2));
    if (!v || !(*v > 0)) {
      error = "the value of " + std::string(1, part[0]) + " must be a number above 0: " + std::string(part);
      return std::nullopt;
    }
    const char name = part[0];
    const bool twice = (name == 'R' && haveR) || (name == 'L' && m.lUh) || (name == 'C' && m.cPf);
    if (twice) {
      error = "the load model names " + std::string(1, name) + " twice";
      return std::nullopt;
    }
    if (name == 'R') m.rOhm = *v, haveR = true;
    if (name == 'L') m.lUh = *v * 1e6;   // H to uH
    if (name == 'C') m.cPf = *v * 1e12;  // F to pF
    // For "R=50," the rest is empty although a comma was found; the loop would otherwise end and
    // accept the text.
    if (rest.empty() && comma != std::string_view::npos) {
      error = "the load model ends in a comma";
      return std::nullopt;
    }
    if (rest.empty() && !haveR) {
      error = "the load model needs R= (the load's resistance, above 0)";
      return std::nullopt;
    }
  }
  return m;
}

// L and C are held in uH and pF, so the suffixes u and p make parseLoadModel scale them back to
// the same units.
std::string loadModelText(const LoadModel& m) {
  auto g = [](double v) { return generalText(v); };
  std::string t = std::string(m.parallel ? "parallel" : "series") + ":R=" + g(m.rOhm);
  if (m.lUh) t += ",L=" + g(*m.lUh) + "u";
  if (m.cPf) t += ",C=" + g(*m.cPf) + "p";
  return t;
}

// A start point holds one reactive value at most, so a model with both L and C gives none. A pure
// R gets its gamma here; the other forms get theirs from startPointAtF0, once mode, unit and
// values are set.
std::optional<StartPoint> loadModelStartPoint(const LoadModel& m, double f0Mhz, double z0Ohm) {
  if (m.lUh && m.cPf) return std::nullopt;
  StartPoint s;
  if (!m.lUh && !m.cPf) {
    s.mode = 1;
    s.unit = 'X';
    s.value1 = m.rOhm;
    impedanceGammaOf(m.rOhm, 0, z0Ohm, s.gamma.re, s.gamma.im);
    return s;
  }
  s.unit = m.cPf ? 'C' : 'L';
  s.value2 = m.cPf ? *m.cPf : *m.lUh;
  if (m.parallel) {
    s.mode = m.cPf ? 4 : 5;
    s.value1 = 1 / m.rOhm;  // G in siemens
  } else {
    s.mode = m.cPf ? 2 : 3;
    s.value1 = m.rOhm;
  }
  startPointAtF0(s, f0Mhz, z0Ohm);
  return s;
}

// Parallel parts add as susceptance (wC - 1/(wL)), series parts as reactance (wL - 1/(wC)); an
// absent part adds nothing.
Complex loadModelGamma(const LoadModel& m, double fMhz, double z0Ohm) {
  const double w = omega(fMhz);
  Complex g{};
  if (m.parallel) {
    double b = 0;
    if (m.cPf) b += w * *m.cPf * 1E-6;
    if (m.lUh) b -= 1 / (w * *m.lUh);
    admittanceGammaOf(1 / m.rOhm, b, z0Ohm, g.re, g.im);
  } else {
    double x = 0;
    if (m.lUh) x += w * *m.lUh;
    if (m.cPf) x -= 1 / (w * *m.cPf * 1E-6);
    impedanceGammaOf(m.rOhm, x, z0Ohm, g.re, g.im);
  }
  return g;
}

std::optional<LoadModel> recogniseLoadModel(const std::vector<LoadPoint>& points, double tolerance) {
  // A single point cannot tell a series form from a parallel one, since both can match it exactly.
  if (points.size() < 2) return std::nullopt;
  // Parallel RC: G = 1/R and B/w = C constant; series RL: R and X/w = L;
  // series RC: R and -1/(w X) = C; parallel RL: G and -1/(w B) = L. Each
  // fitted as the mean, then every point checked.
  double g = 0, c = 0, r = 0, l = 0, cSeries = 0, lParallel = 0;
  for (const LoadPoint& p : points) {
    const Cx z(p.zOhm.re, p.zOhm.im), y = 1.0 / z;
    const double w = omega(p.fMhz);
    g += y.real();
    c += y.imag() / (w * 1E-6);
    r += z.real();
    l += z.imag() / w;
    cSeries += -1 / (w * z.imag() * 1E-6);
    lParallel += -1 / (w * y.imag());
  }
  const auto n = static_cast<double>(points.size());
  const LoadModel candidates[] = {{true, n / g, std::nullopt, c / n},
                                  {false, r / n, l / n, std::nullopt},
                                  {false, r / n, std::nullopt, cSeries / n},
                                  {true, n / g, lParallel / n, std::nullopt}};
  // The first candidate that fits wins. A reactance of the wrong sign gives a negative mean L or
  // C, and a purely resistive load gives zero or infinity, so these tests drop such candidates
  // before the division by them below.
  for (const LoadModel& m : candidates) {
    if (!(m.rOhm > 0) || !std::isfinite(m.rOhm)) continue;
    if (m.cPf && !(*m.cPf > 0 && std::isfinite(*m.cPf))) continue;
    if (m.lUh && !(*m.lUh > 0 && std::isfinite(*m.lUh))) continue;
    bool fits = true;
    for (const LoadPoint& p : points) {
      const double w = omega(p.fMhz);
      const Cx reactive = m.cPf ? Cx(0, m.parallel ? w * *m.cPf * 1E-6 : -1 / (w * *m.cPf * 1E-6))
                                : Cx(0, m.parallel ? -1 / (w * *m.lUh) : w * *m.lUh);
      const Cx z = m.parallel ? 1.0 / (1 / m.rOhm + reactive) : m.rOhm + reactive;
      const Cx measured(p.zOhm.re, p.zOhm.im);
      // The tolerance is relative to each point's magnitude: 0.01 at 50 ohm allows an error of 0.5
      // ohm. One point outside it rejects the candidate, however good the mean.
      fits = fits && std::abs(z - measured) <= tolerance * std::abs(measured);
    }
    if (fits) return m;
  }
  return std::nullopt;
}

}  // namespace vtr
