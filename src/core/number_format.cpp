// Reading numbers from text, the plain decimal text of a value, the print
// pictures and the display nudges.
//
// [SECTION] Exact integers     - a small unsigned big integer for the reader
// [SECTION] Reading numbers    - valueOfText, valueOfFileItem
// [SECTION] Decimal digits     - 16 significant digits of a double
// [SECTION] Plain decimal text - plainDecimal, plainDecimalSingle
// [SECTION] Pictures           - formatPicture
// [SECTION] Display nudges     - listNudge, readoutNudge and the readouts
#include "core/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/error_policy.h"

namespace vtr {

namespace {

// [SECTION] Exact integers

// Unsigned integer of any size, 32-bit limbs, least significant first; no
// leading zero limbs (zero is the empty vector).
class BigUint {
 public:
  BigUint() = default;
  explicit BigUint(std::uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v & 0xFFFFFFFFu));
      v >>= 32;
    }
  }

  bool isZero() const { return limbs_.empty(); }

  // this = this * m + a
  void mulAdd(std::uint32_t m, std::uint32_t a) {
    std::uint64_t carry = a;
    for (auto& limb : limbs_) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * m + carry;
      limb = static_cast<std::uint32_t>(t & 0xFFFFFFFFu);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void mulPow10(int n) {
    for (; n >= 9; n -= 9) mulAdd(1000000000u, 0);
    static constexpr std::array<std::uint32_t, 9> small{1, 10, 100, 1000, 10000,
                                                        100000, 1000000, 10000000, 100000000};
    if (n > 0) mulAdd(small[static_cast<std::size_t>(n)], 0);
  }

  void shiftLeft(int bits) {
    if (isZero() || bits <= 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    limbs_.insert(limbs_.begin(), whole, 0u);
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::size_t i = whole; i < limbs_.size(); ++i) {
        const std::uint32_t next = limbs_[i] >> (32 - part);
        limbs_[i] = (limbs_[i] << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
  }

  int bitLength() const {
    if (isZero()) return 0;
    int top = 0;
    for (std::uint32_t v = limbs_.back(); v != 0; v >>= 1) ++top;
    return static_cast<int>(limbs_.size() - 1) * 32 + top;
  }

  bool bit(int i) const {
    const auto limb = static_cast<std::size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1u) != 0;
  }

  // Bits lo .. lo+63 as a whole number (bits beyond the top are 0).
  std::uint64_t bitsFrom(int lo) const {
    std::uint64_t r = 0;
    for (int i = 63; i >= 0; --i) r = (r << 1) | (bit(lo + i) ? 1u : 0u);
    return r;
  }

  // True when any of the bits 0 .. n-1 is set.
  bool anyBitBelow(int n) const {
    for (int i = 0; i < n; ++i)
      if (bit(i)) return true;
    return false;
  }

  // this = this / d, returning whether the remainder is non-zero
  // (binary long division; the quotients met here have few bits).
  bool divide(const BigUint& d) {
    BigUint q, r;
    const int n = bitLength();
    q.limbs_.assign(limbs_.size(), 0u);
    for (int i = n - 1; i >= 0; --i) {
      r.shiftLeft(1);
      if (bit(i)) {
        if (r.isZero()) r.limbs_.push_back(1u);
        else r.limbs_[0] |= 1u;
      }
      if (compare(r, d) >= 0) {
        r.subtract(d);
        q.limbs_[static_cast<std::size_t>(i / 32)] |= 1u << (i % 32);
      }
    }
    q.trim();
    *this = q;
    return !r.isZero();
  }

 private:
  static int compare(const BigUint& a, const BigUint& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  // this = this - b, with this >= b.
  void subtract(const BigUint& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - borrow -
                       (i < b.limbs_.size() ? static_cast<std::int64_t>(b.limbs_[i]) : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += (std::int64_t{1} << 32);
      limbs_[i] = static_cast<std::uint32_t>(t);
    }
    trim();
  }
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// [SECTION] Reading numbers

// Significant digits kept exactly; any double is decided by its first 768
// significant digits, the rest only tells whether the value lies above them.
constexpr std::size_t kMaxDigits = 800;
// Exponent digits are read up to this size; beyond it every value is out of
// the double range either way.
constexpr int kExponentClamp = 100000;

struct ReaderRules {
  bool fileItem = false;  // "D" exponent, blanks skipped, "+" signs allowed
};

// q * 2^-k rounded to a double (ties to even), `sticky` = the exact value
// lies above q * 2^-k. Handles the subnormal range; q > 0.
double roundToDouble(const BigUint& q, int k, bool sticky) {
  const int len = q.bitLength();
  // Keep 53 bits, or fewer where the value is subnormal (lowest bit 2^-1074).
  const int drop = std::max(len - 53, k - 1074);
  if (drop <= 0) {
    return std::ldexp(static_cast<double>(q.bitsFrom(0)), -k);
  }
  if (drop > len) return 0.0;  // below half the smallest subnormal
  std::uint64_t mant = drop >= len ? 0 : q.bitsFrom(drop);
  const bool half = q.bit(drop - 1);
  const bool rest = sticky || q.anyBitBelow(drop - 1);
  if (half && (rest || (mant & 1u) != 0)) ++mant;
  return std::ldexp(static_cast<double>(mant), drop - k);
}

// The value of `digits` (no leading zeros) times 10^exp10, correctly rounded;
// infinity when it is beyond the double range.
double decimalToDouble(const std::string& digits, int exp10, bool sticky) {
  // Fast path: both operands exact, one correctly rounded operation.
  std::uint64_t m = 0;
  if (digits.size() <= 19)
    for (char ch : digits) m = m * 10 + static_cast<std::uint64_t>(ch - '0');
  if (!sticky && digits.size() <= 19 && m <= (std::uint64_t{1} << 53) && exp10 >= -22 &&
      exp10 <= 22) {
    static constexpr std::array<double, 23> pow10{
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double dm = static_cast<double>(m);
    return exp10 >= 0 ? dm * pow10[static_cast<std::size_t>(exp10)]
                      : dm / pow10[static_cast<std::size_t>(-exp10)];
  }
  // The value lies in [10^top, 10^(top+1)).
  const int top = static_cast<int>(digits.size()) - 1 + exp10;
  if (top > 308) return std::numeric_limits<double>::infinity();
  if (top < -325) return 0.0;

  BigUint n;
  for (char ch : digits) n.mulAdd(10, static_cast<std::uint32_t>(ch - '0'));
  if (exp10 >= 0) {
    n.mulPow10(exp10);
    return roundToDouble(n, 0, sticky);
  }
  BigUint d(1);
  d.mulPow10(-exp10);
  // Scale so that the quotient has at least 56 bits.
  const int k = std::max(0, 56 + d.bitLength() - n.bitLength());
  n.shiftLeft(k);
  const bool remainder = n.divide(d);
  return roundToDouble(n, k, sticky || remainder);
}

double readNumberText(std::string_view raw, ReaderRules rules) {
  std::string text;
  for (char ch : raw) {
    if (rules.fileItem && (ch == ' ' || ch == '\t')) continue;
    text.push_back(ch);
  }
  std::size_t i = 0;
  const auto at = [&](std::size_t j) { return j < text.size() ? text[j] : '\0'; };
  const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };

  bool negative = false;
  if (at(i) == '-') {
    negative = true;
    ++i;
  } else if (rules.fileItem && at(i) == '+') {
    ++i;
  }

  // Mantissa: value = digits * 10^exp10.
  std::string digits;
  int exp10 = 0;
  bool anyDigit = false, point = false, sticky = false;
  for (;; ++i) {
    const char ch = at(i);
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    if (!isDigit(ch)) break;
    anyDigit = true;
    if (digits.empty() && ch == '0') {
      if (point) --exp10;  // a leading zero after the point
      continue;
    }
    if (digits.size() < kMaxDigits) {
      digits.push_back(ch);
      if (point) --exp10;
    } else {
      if (ch != '0') sticky = true;
      if (!point) ++exp10;
    }
  }
  if (!anyDigit) return 0.0;

  // Exponent: "E" (or "D" in files), an optional sign, digits.
  const char e = at(i);
  if (e == 'E' || e == 'e' || (rules.fileItem && (e == 'D' || e == 'd'))) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (at(j) == '-') {
      expNegative = true;
      ++j;
    } else if (rules.fileItem && at(j) == '+') {
      ++j;
    }
    int expValue = 0;
    for (; isDigit(at(j)); ++j) expValue = std::min(kExponentClamp, expValue * 10 + (at(j) - '0'));
    exp10 += expNegative ? -expValue : expValue;
  }

  // Trailing zeros of the digits move into the exponent.
  while (!digits.empty() && digits.back() == '0' && !sticky) {
    digits.pop_back();
    ++exp10;
  }
  if (digits.empty()) return 0.0;

  const double magnitude = decimalToDouble(digits, exp10, sticky);
  if (magnitude == 0.0) return 0.0;  // never -0
  return negative ? -magnitude : magnitude;
}

// Too large for a double: no usable number (0), never an infinity.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

double valueOfText(std::string_view text) { return finiteOrZero(readNumberText(text, ReaderRules{false})); }

bool typedBeyondDoubleRange(std::string_view text) {
  return std::isinf(readNumberText(text, ReaderRules{false}));
}

double valueOfFileItem(std::string_view text) { return finiteOrZero(readNumberText(text, ReaderRules{true})); }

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
// value: the C library prints the exact binary value rounded to nearest,
// ties to even, as the floating-point to_chars does; printf is used because
// not every C++ library has the floating-point to_chars). v must be finite.
DecimalDigits sixteenDigits(double v) {
  std::array<char, 64> buf{};
  const int len = std::snprintf(buf.data(), buf.size(), "%.15e", std::fabs(v));
  const std::string_view s(buf.data(), static_cast<std::size_t>(std::clamp(len, 0, static_cast<int>(buf.size()) - 1)));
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
  bool sign = false;       // leading "+": the sign is always printed
  int intDigits = 0;       // "#" before the point
  bool point = false;
  int fracDigits = 0;      // "#" after the point
  bool exponent = false;   // "^^^^"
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
std::string exponentForm(const DecimalDigits& d16, char signChar, int intDigits, bool point,
                         int fracDigits, int expDigits) {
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
std::string fixedForm(const DecimalDigits& d16, char signChar, bool point, int fracDigits,
                      bool zeroInt, std::size_t& intLength) {
  // Round |v| * 10^fracDigits to a whole number.
  DecimalDigits r = roundDigits(d16, d16.exp10 + 1 + fracDigits);
  std::string whole;  // digits of the scaled whole number
  if (r.isZero()) {
    whole = "0";
  } else {
    const int length = r.exp10 + 1 + fracDigits;  // digits of the whole number
    whole = r.digits;
    if (static_cast<int>(whole.size()) < length) whole.append(static_cast<std::size_t>(length) - whole.size(), '0');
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
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));
  const double r = std::strtod(buf, nullptr);
  const double mag = std::fabs(r);
  if (r == 0 || (mag >= 0.1 && mag < 1e7)) return plainDecimal(r);
  // buf: [-]d.ddddddE[+-]xx
  std::string t(buf);
  const std::size_t e = t.find('e');
  std::string mantissa = t.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  if (mantissa.front() != '-') mantissa.insert(mantissa.begin(), ' ');
  const int exponent = std::atoi(t.c_str() + e + 1);
  char ex[16];
  std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return mantissa + ex;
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

void nudgeImpedanceReadout(PointQuantities& pq, double& shownG, double& shownB) {
  for (double* p : {&shownG, &shownB, &pq.r, &pq.x, &pq.q, &pq.zMag, &pq.swr, &pq.lp, &pq.cp,
                    &pq.ls, &pq.cs}) {
    *p = readoutNudge(*p, kReadoutFactor);
  }
}

void nudgeReflectionReadout(PointQuantities& pq, double& gammaRe, double& gammaIm,
                            double lnToDb, double& dB) {
  if (pq.gammaMag == 0) {
    dB = kDecibelOfZero;
  } else {
    // dB = lnToDb * ln|gamma| = 20 log10 |gamma|
    assignIfFinite(dB, lnToDb * std::log(pq.gammaMag));
  }
  // The sentinel stands for minus infinity and stays round (-10.000E+22);
  // its 16-digit text (-9.999999999999999E+022) would otherwise be nudged.
  if (dB != kDecibelOfZero) dB = readoutNudge(dB, kDecibelFactor);
  for (double* p : {&pq.gammaMag, &pq.phaseDeg, &gammaRe, &gammaIm}) {
    *p = readoutNudge(*p, kReadoutFactor);
  }
}

void nudgeStartImpedance(NetworkFields& st) {
  st.zsShow1 = readoutNudge(st.zsValue1, kReadoutFactor);
  st.zsShow2 = readoutNudge(st.zsValue2, kReadoutFactor);
}

void nudgeStartGamma(NetworkFields& st, double mag, double deg) {
  st.zsGammaMag = readoutNudge(mag, kReadoutFactor);
  st.zsGammaDeg = readoutNudge(deg, kReadoutFactor);
}

}  // namespace vtr
