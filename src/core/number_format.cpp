// The plain decimal text of a value, the print pictures and the digit
// nudges.
//
// [SECTION] Decimal digits     - 16 significant digits of a double
// [SECTION] Plain decimal text - plainDecimal, plainDecimalSingle
// [SECTION] Pictures           - formatPicture
// [SECTION] Display nudges     - listNudge, digitNudge, readoutNudge
#include "core/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/c_number_text.h"
#include "core/error_policy.h"
#include "core/number_reader.h"

namespace vtr {

namespace {

// [SECTION] Decimal digits

// A non-negative finite value as decimal digits: value = d1.d2d3... * 10^exp10
// (exp10 is the place of the first digit). Zero has digits "0", exp10 0.
struct DecimalDigits {
  std::string digits;
  int exp10 = 0;
  bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// |v| rounded to 16 significant digits (correctly rounded from the binary
// value: the exact binary value rounded to nearest, ties to even). v must be
// finite.
DecimalDigits sixteenDigits(double v) {
  const std::string s = scientificText(std::fabs(v), 15);
  DecimalDigits d;
  std::size_t i = 0;
  for (; i < s.size() && s[i] != 'e'; ++i)
    if (s[i] != '.') d.digits.push_back(s[i]);
  // Exponent "e+XX" / "e-XXX".
  int ex = 0;
  bool neg = false;
  for (++i; i < s.size(); ++i) {
    if (s[i] == '-') neg = true;
    else if (s[i] >= '0' && s[i] <= '9') ex = ex * 10 + (s[i] - '0');
  }
  d.exp10 = neg ? -ex : ex;
  if (d.isZero()) d = DecimalDigits{"0", 0};
  return d;
}

// Keeps the first n digits (n may be <= 0 or beyond the digits), rounding
// half away from zero on the digits given. The result has exactly max(n, 1)
// digits unless it is zero; a carry out of the first digit raises exp10.
DecimalDigits roundDigits(const DecimalDigits& d, int n) {
  if (d.isZero()) return DecimalDigits{std::string(static_cast<std::size_t>(std::max(n, 1)), '0'), 0};
  DecimalDigits r = d;
  if (n <= 0) {
    // Nothing kept: the value becomes one unit of the first dropped place,
    // or zero.
    const bool up = n == 0 && d.digits[0] >= '5';
    if (!up) return DecimalDigits{"0", 0};
    return DecimalDigits{"1", d.exp10 + 1};
  }
  const auto keep = static_cast<std::size_t>(n);
  if (r.digits.size() <= keep) {
    r.digits.append(keep - r.digits.size(), '0');
    return r;
  }
  const bool up = r.digits[keep] >= '5';
  r.digits.resize(keep);
  if (up) {
    std::size_t i = keep;
    for (; i-- > 0;) {
      if (r.digits[i] == '9') {
        r.digits[i] = '0';
      } else {
        ++r.digits[i];
        break;
      }
    }
    if (r.digits[0] == '0') {  // carried out of the first digit: 99.9 -> 100
      r.digits.insert(r.digits.begin(), '1');
      r.digits.pop_back();
      ++r.exp10;
    }
  }
  return r;
}

std::string exponentText(int ex, int minDigits) {
  std::string digits = std::to_string(ex < 0 ? -ex : ex);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return std::string(1, ex < 0 ? '-' : '+') + digits;
}

std::string nonFiniteText(double v) {
  if (std::isnan(v)) return " NaN";
  return v < 0 ? "-Inf" : " Inf";
}

}  // namespace

// [SECTION] Plain decimal text

std::string plainDecimal(double v) {
  if (!std::isfinite(v)) return nonFiniteText(v);
  std::string text(1, v < 0 ? '-' : ' ');
  const double a = std::fabs(v);
  constexpr double two52 = 4503599627370496.0;

  if (a < two52 && a == std::floor(a)) {  // whole number: all digits
    text += std::to_string(static_cast<std::uint64_t>(a));
    return text;
  }
  DecimalDigits d = sixteenDigits(a);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();

  if (a >= 0.1 && a < two52) {
    // Positional: no leading zero, no trailing zeros.
    if (d.exp10 < 0) {
      text += '.';
      text.append(static_cast<std::size_t>(-d.exp10 - 1), '0');
      text += d.digits;
    } else {
      const auto intDigits = static_cast<std::size_t>(d.exp10) + 1;
      if (d.digits.size() <= intDigits) {
        text += d.digits;
        text.append(intDigits - d.digits.size(), '0');
      } else {
        text += d.digits.substr(0, intDigits);
        text += '.';
        text += d.digits.substr(intDigits);
      }
    }
    return text;
  }
  // Exponent form: d[.ddd]E+XXX
  text += d.digits[0];
  if (d.digits.size() > 1) {
    text += '.';
    text += d.digits.substr(1);
  }
  text += 'E';
  text += exponentText(d.exp10, 3);
  return text;
}

std::string plainDecimalSingle(float v) { return plainDecimal(static_cast<double>(v)); }

// [SECTION] Pictures

namespace {

struct Picture {
  bool sign = false;  // leading "+": the sign is always printed
  int intDigits = 0;  // "#" before the point
  bool point = false;
  int fracDigits = 0;     // "#" after the point
  bool exponent = false;  // "^^^^"
  int width = 0;
};

bool parsePicture(std::string_view p, Picture& pic) {
  std::size_t i = 0;
  if (i < p.size() && p[i] == '+') {
    pic.sign = true;
    ++i;
  }
  for (; i < p.size() && p[i] == '#'; ++i) ++pic.intDigits;
  if (i < p.size() && p[i] == '.') {
    pic.point = true;
    for (++i; i < p.size() && p[i] == '#'; ++i) ++pic.fracDigits;
  }
  if (p.substr(i) == "^^^^") {
    pic.exponent = true;
    i += 4;
  }
  pic.width = static_cast<int>(p.size());
  return i == p.size() && pic.intDigits + pic.fracDigits > 0;
}

std::string padLeft(std::string s, int width) {
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

// Exponent form with `intDigits` digits before the point (all filled unless
// the value is zero) and `fracDigits` after it; `signChar` leads the digits
// ('\0' for none). `expDigits` is the minimum exponent width.
std::string exponentForm(const DecimalDigits& d16, char signChar, int intDigits, bool point, int fracDigits,
                         int expDigits) {
  const int total = intDigits + fracDigits;
  DecimalDigits r = roundDigits(d16, total);
  int shownExp = 0;
  std::string intPart, fracPart;
  if (r.isZero()) {
    intPart = intDigits > 0 ? "0" : "";
    fracPart.assign(static_cast<std::size_t>(fracDigits), '0');
  } else {
    // First digit at place 10^(intDigits-1) of the mantissa.
    shownExp = r.exp10 - (intDigits - 1);
    intPart = r.digits.substr(0, static_cast<std::size_t>(intDigits));
    fracPart = r.digits.substr(static_cast<std::size_t>(intDigits));
  }
  std::string s;
  if (signChar != '\0') s += signChar;
  s += intPart;
  if (point) s += '.' + fracPart;
  s += 'E';
  s += exponentText(shownExp, expDigits);
  return s;
}

// A number in exponent form: as many significant digits as fit `width`
// (at least one); used when a fixed picture cannot hold the value.
std::string exponentWithin(const DecimalDigits& d16, char signChar, int width) {
  for (int m = 16; m >= 1; --m) {
    std::string s = exponentForm(d16, signChar, 1, m > 1, m - 1, 2);
    if (static_cast<int>(s.size()) <= width || m == 1) return s;
  }
  return {};
}

// Fixed-point text with `fracDigits` decimals: sign, integer digits (a "0"
// when the integer part is 0 and `zeroInt`), point and decimals.
std::string fixedForm(const DecimalDigits& d16, char signChar, bool point, int fracDigits, bool zeroInt,
                      std::size_t& intLength) {
  // Round |v| * 10^fracDigits to a whole number.
  DecimalDigits r = roundDigits(d16, d16.exp10 + 1 + fracDigits);
  std::string whole;  // digits of the scaled whole number
  if (r.isZero()) {
    whole = "0";
  } else {
    const int length = r.exp10 + 1 + fracDigits;  // digits of the whole number
    whole = r.digits;
    if (static_cast<int>(whole.size()) < length)
      whole.append(static_cast<std::size_t>(length) - whole.size(), '0');
    whole.resize(static_cast<std::size_t>(std::max(length, 1)));
  }
  if (static_cast<int>(whole.size()) < fracDigits + 1)
    whole.insert(0, static_cast<std::size_t>(fracDigits + 1) - whole.size(), '0');
  const std::size_t split = whole.size() - static_cast<std::size_t>(fracDigits);
  std::string intPart = whole.substr(0, split);
  if (intPart == "0" && !zeroInt) intPart.clear();
  intLength = intPart.size();
  std::string s;
  if (signChar != '\0') s += signChar;
  s += intPart;
  if (point) s += '.' + whole.substr(split);
  return s;
}

}  // namespace

std::string formatPicture(std::string_view picture, double v) {
  Picture pic;
  if (!parsePicture(picture, pic)) return plainDecimal(v);
  if (std::isnan(v)) return padLeft("NaN", pic.width);
  if (std::isinf(v)) return padLeft(v < 0 ? "-Inf" : (pic.sign ? "+Inf" : "Inf"), pic.width);

  const bool negative = v < 0;
  const DecimalDigits d16 = sixteenDigits(v);

  if (pic.exponent) {
    // With a sign position every "#" before the point holds a digit; without
    // one, the first of them holds a blank or the minus sign.
    const char signChar = pic.sign ? (negative ? '-' : '+') : (negative ? '-' : ' ');
    int intDigits = pic.sign ? pic.intDigits : std::max(0, pic.intDigits - 1);
    if (intDigits + pic.fracDigits == 0) intDigits = 1;  // at least one digit shown
    std::string s = exponentForm(d16, signChar, intDigits, pic.point, pic.fracDigits, 2);
    // A three-digit exponent takes the place of the last decimal.
    if (static_cast<int>(s.size()) > pic.width && pic.fracDigits > 0) {
      s = exponentForm(d16, signChar, intDigits, pic.point, pic.fracDigits - 1, 2);
    }
    if (d16.isZero() && intDigits > 1) {
      // Zero: one "0" before the point, the sign directly before it.
      std::string zero(1, signChar);
      zero += '0';
      if (pic.point) zero += '.' + std::string(static_cast<std::size_t>(pic.fracDigits), '0');
      zero += "E+00";
      s = zero;
    }
    return padLeft(s, pic.width);
  }

  const char signChar = pic.sign ? (negative ? '-' : '+') : (negative ? '-' : '\0');
  // Places before the point: the "#"s, plus the sign position when present.
  const int room = pic.intDigits;
  const int signCost = (!pic.sign && negative) ? 1 : 0;
  std::size_t intLength = 0;
  std::string s = fixedForm(d16, signChar, pic.point, pic.fracDigits, pic.intDigits > 0, intLength);
  if (static_cast<int>(intLength) + signCost <= room) return padLeft(s, pic.width);

  // Too large for the picture: fewer decimals, then no point, then exponent
  // form, each time within the picture's width.
  for (int f = pic.fracDigits - 1; f >= 0; --f) {
    s = fixedForm(d16, signChar, f > 0, f, true, intLength);
    if (static_cast<int>(s.size()) <= pic.width) return padLeft(s, pic.width);
  }
  return padLeft(exponentWithin(d16, signChar, pic.width), pic.width);
}

// [SECTION] Display nudges

namespace {

// The text of a single-precision value as its 7 significant digits give it
// (0.7f, held as 0.699999988, gives " .7"): positional from 0.1 up to 1E7,
// else "d.ddddddE+xx" without trailing zeros in the mantissa.
std::string singleDigitsText(float v) {
  // t: [-]d.dddddde[+-]xx
  const std::string t = scientificText(static_cast<double>(v), 6);
  const double r = wholeNumber(t).value_or(0);
  const double mag = std::fabs(r);
  if (r == 0 || (mag >= 0.1 && mag < 1e7)) return plainDecimal(r);
  const std::size_t e = t.find('e');
  std::string mantissa = t.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  if (mantissa.front() != '-') mantissa.insert(mantissa.begin(), ' ');
  // The exponent as printf gives it: sign and at least two digits.
  return mantissa + 'E' + t.substr(e + 1);
}

}  // namespace

float listNudge(float v) {
  if (!std::isfinite(v)) return v;
  const std::string t = singleDigitsText(v);
  const auto nineAt = [&](std::size_t pos) { return t.size() >= pos && t[pos - 1] == '9'; };
  if (nineAt(5)) return v * 0.999f;
  if (nineAt(4)) return v * 0.999f;
  return v;
}

double digitNudge(double v, std::size_t position, double factor) {
  const std::string t = plainDecimal(v);
  double r = v;
  if (position >= 1 && t.size() >= position && t[position - 1] == '9') assignIfFinite(r, v * factor);
  return r;
}

double readoutNudge(double v, double factor) { return digitNudge(v, 7, factor); }

}  // namespace vtr
