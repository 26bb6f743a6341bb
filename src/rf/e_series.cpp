// IEC 60063 preferred values. E6, E12 and E24 keep two significant digits
// and differ from the rounded powers 10^(i/24) in eight places (2.7, 3.0,
// 3.3, 3.6, 3.9, 4.3, 4.7, 8.2), which is why they are tables and not a
// formula; E96 keeps three.
#include "rf/e_series.h"
#include "rf/element_kinds.h"

#include <array>
#include <cmath>

namespace vtr {

namespace {

constexpr std::array<double, 6> kE6 = {1.0, 1.5, 2.2, 3.3, 4.7, 6.8};
constexpr std::array<double, 12> kE12 = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
constexpr std::array<double, 24> kE24 = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                         3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
constexpr std::array<double, 96> kE96 = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37, 1.40, 1.43,
    1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10,
    2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53,
    4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65,
    6.81, 6.98, 7.15, 7.32, 7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};

}  // namespace

std::optional<ESeries> eSeriesByName(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'E' && name[0] != 'e')) return std::nullopt;
  const std::string_view n = name.substr(1);
  if (n == "6") return ESeries::E6;
  if (n == "12") return ESeries::E12;
  if (n == "24") return ESeries::E24;
  if (n == "96") return ESeries::E96;
  return std::nullopt;
}

std::string_view eSeriesName(ESeries s) {
  switch (s) {
    case ESeries::E6:
      return "E6";
    case ESeries::E12:
      return "E12";
    case ESeries::E24:
      return "E24";
    case ESeries::E96:
      return "E96";
  }
  return "";
}

std::span<const double> eSeriesDecade(ESeries s) {
  switch (s) {
    case ESeries::E6:
      return kE6;
    case ESeries::E12:
      return kE12;
    case ESeries::E24:
      return kE24;
    case ESeries::E96:
      return kE96;
  }
  return {};
}

std::optional<double> roundToESeries(double v, ESeries s) {
  if (!std::isfinite(v) || v <= 0) return std::nullopt;
  // Decade and mantissa: v = m * 10^k, 1 <= m < 10 (corrected where log10
  // rounds across a power of ten).
  // A negative power divides by 10^-k, so 0.47 comes out as the double
  // nearest 0.47 and not as 4.7 * 0.1.
  double k = std::floor(std::log10(v));
  auto toDecade = [&k](double x) { return k >= 0 ? x * std::pow(10.0, k) : x / std::pow(10.0, -k); };
  auto fromDecade = [&k](double x) { return k >= 0 ? x / std::pow(10.0, k) : x * std::pow(10.0, -k); };
  double m = fromDecade(v);
  if (m >= 10) {
    k += 1;
    m = fromDecade(v);
  } else if (m < 1) {
    k -= 1;
    m = fromDecade(v);
  }
  // Nearest by ratio among the decade's members and the next decade's 1.0.
  const std::span<const double> decade = eSeriesDecade(s);
  double best = 10.0;
  double bestDistance = std::abs(std::log(10.0 / m));
  for (double member : decade) {
    const double distance = std::abs(std::log(member / m));
    if (distance < bestDistance) {
      best = member;
      bestDistance = distance;
    }
  }
  const double rounded = toDecade(best);
  if (!std::isfinite(rounded) || rounded <= 0) return std::nullopt;
  return rounded;
}

std::optional<double> eSeriesStep(double m, ESeries s, int steps) {
  if (!std::isfinite(m) || m <= 0) return std::nullopt;
  // Member m = d[i] * 10^k: index i and decade k from the rounding's own
  // decade arithmetic, then i + steps carried across decades.
  const std::span<const double> decade = eSeriesDecade(s);
  const auto n = static_cast<int>(decade.size());
  const double k = std::floor(std::log10(m) + 1e-9);
  const double mantissa = k >= 0 ? m / std::pow(10.0, k) : m * std::pow(10.0, -k);
  int index = 0;
  for (int i = 0; i < n; ++i) {
    if (std::abs(std::log(decade[static_cast<std::size_t>(i)] / mantissa)) <
        std::abs(std::log(decade[static_cast<std::size_t>(index)] / mantissa))) {
      index = i;
    }
  }
  int target = index + steps;
  double power = k;
  while (target < 0) target += n, power -= 1;
  while (target >= n) target -= n, power += 1;
  const double member = decade[static_cast<std::size_t>(target)];
  const double v = power >= 0 ? member * std::pow(10.0, power) : member / std::pow(10.0, -power);
  if (!std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

std::optional<std::pair<double, double>> eSeriesBracket(double v, ESeries s) {
  const auto nearest = roundToESeries(v, s);
  if (!nearest) return std::nullopt;
  if (*nearest == v) return std::pair{v, v};
  const auto other = eSeriesStep(*nearest, s, *nearest < v ? 1 : -1);
  if (!other) return std::nullopt;
  return *nearest < v ? std::pair{*nearest, *other} : std::pair{*other, *nearest};
}

bool roundedToSeries(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  return kind && kind->eSeriesValue;
}

std::vector<ElementValues> roundChainToESeries(const std::vector<ElementValues>& chain, ESeries s) {
  std::vector<ElementValues> out = chain;
  for (ElementValues& e : out) {
    if (!roundedToSeries(e)) continue;
    if (const auto v = roundToESeries(e.value, s)) e.value = *v;
  }
  return out;
}

}  // namespace vtr
