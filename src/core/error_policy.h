// The program-wide error policy: a computation that fails (a division by
// zero, an overflow, a logarithm of zero: any result that is not a finite
// number) is abandoned and its target keeps the value it had. Every
// subsystem uses these helpers instead of testing for NaN on its own.
//
// Conversions to whole numbers (pixels, rows, columns, indices) round to the
// nearest integer with ties to even and are guarded: NaN, infinity or a value
// outside the target range never reaches a float-to-int conversion; the
// caller gets "no value" and skips the operation that needed it.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace vtr {

// True when v is a usable result (not NaN, not infinite).
inline bool isUsable(double v) { return std::isfinite(v); }

// target = value, unless value is not finite; returns whether it was stored.
inline bool assignIfFinite(double& target, double value) {
  if (!std::isfinite(value)) return false;
  target = value;
  return true;
}

// Round to nearest, ties to even (the rounding of the program's integer
// conversions), without converting.
inline double roundHalfEven(double v) {
  // nearbyint honours the current rounding mode; the program never changes
  // it from the default round-to-nearest-even.
  return std::nearbyint(v);
}

// The whole number nearest to v (ties to even) if it lies in lo..hi.
inline std::optional<int> toWhole(double v, int lo = std::numeric_limits<int>::min(),
                                  int hi = std::numeric_limits<int>::max()) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = roundHalfEven(v);
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return std::nullopt;
  return static_cast<int>(r);
}

// target = value rounded to a 16-bit integer, unless it is not finite or out
// of range (the conversion would fail); returns whether it was stored.
inline bool assignInt16(std::int16_t& target, double value) {
  const auto w =
      toWhole(value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
  if (!w) return false;
  target = static_cast<std::int16_t>(*w);
  return true;
}

}  // namespace vtr
