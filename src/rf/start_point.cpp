// The start point at a frequency: reactance or susceptance of the typed
// capacitance or inductance, the load table's interpolation, and the
// normalisation to Gamma.
#include "rf/start_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/error_policy.h"
#include "rf/engine_constants.h"

namespace vtr {

void interpolateLoadTable(const LoadTable& table, double rows, double f, double& r, double& x) {
  const int n = toWhole(rows, 0, kLoadRowsMax).value_or(0);
  // e: the last row at exactly f; c: the number of rows below f.
  int e = 0;
  int c = 0;
  for (int i = 1; i <= n; ++i) {
    const auto& row = table[static_cast<std::size_t>(i)];
    if (row[0] == f) e = i;
    if (row[0] < f) ++c;
  }
  const auto rowAt = [&](int i) -> const std::array<double, 3>& {
    return table[static_cast<std::size_t>(i)];
  };
  if (e > 0) {
    r = rowAt(e)[1];
    x = rowAt(e)[2];
  } else if (c == 0) {  // below every row (or no rows): the first row
    r = rowAt(1)[1];
    x = rowAt(1)[2];
  } else if (c == n) {  // above every row: the last row
    r = rowAt(n)[1];
    x = rowAt(n)[2];
  } else {
    // t = (f - f_c) / (f_c+1 - f_c); R = t (R_c+1 - R_c) + R_c, X likewise.
    const auto& lo = rowAt(c);
    const auto& hi = rowAt(c + 1);
    double t = 0;  // two rows at one frequency (an unsorted file) give no t
    assignIfFinite(t, (f - lo[0]) / (hi[0] - lo[0]));
    assignIfFinite(r, t * (hi[1] - lo[1]) + lo[1]);
    assignIfFinite(x, t * (hi[2] - lo[2]) + lo[2]);
  }
}

Complex measuredGammaAt(const MeasuredLoad& load, double f) {
  const std::vector<MeasuredPoint>& p = load.points;
  if (p.empty()) return Complex{};
  const auto below = [](const MeasuredPoint& a, double v) { return a.fMhz < v; };
  // hi: the first point at or above f. An analyser's sweep is evenly
  // spaced: the index f would have there, i = (f - f_0)/(f_n - f_0) n, is
  // tried first (two comparisons), a binary search only where it misses.
  auto hi = p.end();
  const double span = p.back().fMhz - p.front().fMhz;
  const double guess = (f - p.front().fMhz) / span * static_cast<double>(p.size() - 1);
  if (guess > 0 && guess < static_cast<double>(p.size() - 1)) {  // false for NaN
    const auto i = static_cast<std::ptrdiff_t>(std::ceil(guess));
    const auto at = p.begin() + i;
    if (at->fMhz >= f && (at - 1)->fMhz < f) hi = at;
  }
  if (hi == p.end()) hi = std::lower_bound(p.begin(), p.end(), f, below);
  if (hi == p.end()) return p.back().gamma;  // above the data (NaN included): the last point
  if (hi->fMhz == f || hi == p.begin()) return hi->gamma;
  const MeasuredPoint& lo = *(hi - 1);
  // t = (f - f_lo)/(f_hi - f_lo);  G = G_lo + t (G_hi - G_lo), real and imaginary parts alike.
  const double t = (f - lo.fMhz) / (hi->fMhz - lo.fMhz);
  return Complex{lo.gamma.re + t * (hi->gamma.re - lo.gamma.re),
                 lo.gamma.im + t * (hi->gamma.im - lo.gamma.im)};
}

void renormalisedGamma(Complex g, double fromOhm, double toOhm, Complex& out) {
  if (fromOhm == toOhm) {
    out = g;
    return;
  }
  const double k = fromOhm / toOhm;
  const Complex num{(k - 1) + (k + 1) * g.re, (k + 1) * g.im};
  const Complex den{(k + 1) + (k - 1) * g.re, (k - 1) * g.im};
  const double d = den.re * den.re + den.im * den.im;
  assignIfFinite(out.re, (num.re * den.re + num.im * den.im) / d);
  assignIfFinite(out.im, (num.im * den.re - num.re * den.im) / d);
}

namespace {

// Gamma of a + jb referred to c, (a - c + jb)/(a + c + jb), with the three
// divided by the largest of them first:
//   Re = (a'^2 + b'^2 - c'^2)/D,  Im = 2 b' c'/D,  D = (a' + c')^2 + b'^2.
// For |a + jb| beyond about 1E154 c the squares of the plain form overflow
// (and gave no Gamma); this one tends to 1 as |a + jb| grows. Only used
// where the plain form overflows, so every other Gamma keeps its bits.
// `sign` -1 gives the Gamma of an admittance, (1 - y)/(1 + y) = -(y - 1)/(y + 1).
void scaledGamma(double a, double b, double c, double sign, double& re, double& im) {
  const double s = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
  a /= s;
  b /= s;
  c /= s;
  const double d = (a + c) * (a + c) + b * b;
  assignIfFinite(re, sign * (a * a + b * b - c * c) / d);
  assignIfFinite(im, sign * 2 * b * c / d);
}

bool plainFormFits(double r, double x) {
  return std::isfinite((1 + r) * (1 + r) + x * x) && std::isfinite(r * r + x * x);
}

// Whether v / z0 (or v * z0) overflows although v and z0 are usable: the
// impedance is then far from Z0, not "no part".
bool normalisingOverflows(double v, double normalised, double z0Ohm) {
  return std::isfinite(v) && std::isfinite(z0Ohm) && z0Ohm != 0 && !std::isfinite(normalised);
}

}  // namespace

void normalisedImpedanceToGamma(double r, double x, double& gammaRe, double& gammaIm) {
  if (!plainFormFits(r, x)) return scaledGamma(r, x, 1, 1, gammaRe, gammaIm);
  // Gamma = (z - 1)/(z + 1):  D = (1 + r)^2 + x^2;  Re = (r^2 + x^2 - 1)/D;  Im = 2x/D.
  const double d = (1 + r) * (1 + r) + x * x;
  assignIfFinite(gammaRe, (r * r + x * x - 1) / d);
  assignIfFinite(gammaIm, 2 * x / d);
}

void normalisedAdmittanceToGamma(double g, double b, double& gammaRe, double& gammaIm) {
  if (!plainFormFits(g, b)) return scaledGamma(g, b, 1, -1, gammaRe, gammaIm);
  // Gamma = (1 - y)/(1 + y):  D = (1 + g)^2 + b^2;  Re = (1 - g^2 - b^2)/D;  Im = -2b/D.
  const double d = (1 + g) * (1 + g) + b * b;
  assignIfFinite(gammaRe, (1 - g * g - b * b) / d);
  assignIfFinite(gammaIm, -2 * b / d);
}

void seriesReactanceOf(std::string_view unit, double value2, double f0Mhz, double& reactance) {
  const double v = value2;
  if (unit == "X") assignIfFinite(reactance, v);
  if (unit == "C") assignIfFinite(reactance, -1 / (2 * piConst * f0Mhz * v * 1E-6));
  if (unit == "L") assignIfFinite(reactance, 2 * piConst * f0Mhz * v);
}

void parallelSusceptanceOf(std::string_view unit, double value2, double f0Mhz, double& susceptance) {
  const double v = value2;
  if (unit == "B") assignIfFinite(susceptance, v);
  if (unit == "C") assignIfFinite(susceptance, 2 * piConst * f0Mhz * v * 1E-6);
  if (unit == "L") assignIfFinite(susceptance, -1 / (2 * piConst * f0Mhz * v));
}

void impedanceGammaOf(double rOhm, double xOhm, double z0Ohm, double& gammaRe, double& gammaIm) {
  if (normalisingOverflows(rOhm, rOhm / z0Ohm, z0Ohm) || normalisingOverflows(xOhm, xOhm / z0Ohm, z0Ohm))
    return scaledGamma(rOhm, xOhm, z0Ohm, 1, gammaRe, gammaIm);
  double r = 0, x = 0;
  assignIfFinite(r, rOhm / z0Ohm);
  assignIfFinite(x, xOhm / z0Ohm);
  normalisedImpedanceToGamma(r, x, gammaRe, gammaIm);
}

void admittanceGammaOf(double gS, double bS, double z0Ohm, double& gammaRe, double& gammaIm) {
  // y = (G + jB)/(1/Z0)
  if (normalisingOverflows(gS, gS * z0Ohm, z0Ohm) || normalisingOverflows(bS, bS * z0Ohm, z0Ohm))
    return scaledGamma(gS, bS, 1 / z0Ohm, -1, gammaRe, gammaIm);
  double g = 0, b = 0;
  assignIfFinite(g, gS * z0Ohm);
  assignIfFinite(b, bS * z0Ohm);
  normalisedAdmittanceToGamma(g, b, gammaRe, gammaIm);
}

bool followsFrequency(double zsMode) {
  return zsMode == 2 || zsMode == 3 || zsMode == 4 || zsMode == 5 || zsMode == 6;
}

bool startPointAtF0(StartPoint& s, double f0Mhz, double z0Ohm) {
  const double mode = s.mode;
  const std::string_view unit(&s.unit, s.unit != 0 ? 1 : 0);
  if (mode == 2 || mode == 3) {
    seriesReactanceOf(unit, s.value2, f0Mhz, s.reactance);
    impedanceGammaOf(s.value1, s.reactance, z0Ohm, s.gamma.re, s.gamma.im);
  } else if (mode == 4 || mode == 5) {
    parallelSusceptanceOf(unit, s.value2, f0Mhz, s.susceptance);
    admittanceGammaOf(s.value1, s.susceptance, z0Ohm, s.gamma.re, s.gamma.im);
  } else if (mode == 6 && s.measured != nullptr && !s.measured->points.empty()) {
    // Gamma interpolated at the file's reference, then referred to Z0; R and
    // X (ohm) kept for the status and the net file: with d = (1 - u)^2 + v^2,
    // R = R0 (1 - u^2 - v^2)/d, X = 2 R0 v/d (an open, d = 0, keeps them).
    const Complex g = measuredGammaAt(*s.measured, f0Mhz);
    const double r0 = s.measured->referenceOhm;
    const double d = (1 - g.re) * (1 - g.re) + g.im * g.im;
    assignIfFinite(s.value1, r0 * (1 - (g.re * g.re + g.im * g.im)) / d);
    assignIfFinite(s.tableX, 2 * r0 * g.im / d);
    renormalisedGamma(g, r0, z0Ohm, s.gamma);
  } else if (mode == 6) {
    if (s.table) interpolateLoadTable(*s.table, s.rows, f0Mhz, s.value1, s.tableX);
    impedanceGammaOf(s.value1, s.tableX, z0Ohm, s.gamma.re, s.gamma.im);
  } else {
    return false;  // a fixed start point does not follow f0
  }
  return true;
}

bool startPointAtNewF0(StartPoint& s, double f0Mhz, double z0Ohm, Complex previous) {
  // Formed from NaN, so a part that cannot be formed shows.
  const Complex before = s.gamma;
  s.gamma = Complex{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  if (!startPointAtF0(s, f0Mhz, z0Ohm)) {
    s.gamma = before;
    return false;
  }
  if (!isUsable(s.gamma.re) || !isUsable(s.gamma.im)) s.gamma = previous;
  return true;
}

double enteredStartMode(bool admittance, std::size_t unitIndex) {
  return unitIndex == 0 ? 1 : (admittance ? 4 : 2) + static_cast<double>(unitIndex) - 1;
}

void enteredStartPoint(StartPoint& s, bool admittance, double f0Mhz, double z0Ohm) {
  const std::string_view unit(&s.unit, s.unit != 0 ? 1 : 0);
  s.gamma = Complex{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  if (admittance) {
    parallelSusceptanceOf(unit, s.value2, f0Mhz, s.susceptance);
    admittanceGammaOf(s.value1, s.susceptance, z0Ohm, s.gamma.re, s.gamma.im);
  } else {
    seriesReactanceOf(unit, s.value2, f0Mhz, s.reactance);
    impedanceGammaOf(s.value1, s.reactance, z0Ohm, s.gamma.re, s.gamma.im);
  }
}

std::optional<double> unformedStartFrequency(const StartPoint& s, double f0Mhz, double z0Ohm) {
  const auto formedAt = [&](double f) {
    StartPoint t = s;
    // From NaN: a Gamma part the conversion cannot form stays NaN.
    t.gamma = Complex{NAN, NAN};
    if (!startPointAtF0(t, f, z0Ohm)) t.gamma = s.gamma;
    return std::isfinite(t.gamma.re) && std::isfinite(t.gamma.im);
  };
  if (!formedAt(f0Mhz)) return f0Mhz;
  if (s.mode == 6 && s.measured == nullptr && s.table != nullptr) {
    // At a row's own frequency the interpolation gives that row.
    const int n = toWhole(s.rows, 0, kLoadRowsMax).value_or(0);
    for (int i = 1; i <= n; ++i) {
      const double f = (*s.table)[static_cast<std::size_t>(i)][0];
      if (!formedAt(f)) return f;
    }
  }
  return std::nullopt;
}

}  // namespace vtr
