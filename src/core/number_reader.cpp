// The number reader: the grammar, read once by the rules of the caller, then
// the digits handed to std::from_chars in a normal form of its own.
#include "core/number_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/error_policy.h"

namespace vtr {

namespace {

// Significant digits passed on; every double is decided by its first 768
// significant digits, and beyond them only whether anything non-zero
// follows, which one extra "1" keeps.
constexpr std::size_t kMaxDigits = 800;
// Exponents are read up to this size; beyond it every value is out of the
// double range either way (and the sums below stay far from overflowing).
constexpr std::int64_t kExponentClamp = 1'000'000'000;

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The characters of `text` the rules read (blanks dropped where they are skipped).
class Cursor {
 public:
  Cursor(std::string_view text, bool skipBlanks) : text_(text), skipBlanks_(skipBlanks) { skip(); }
  char peek() const { return i_ < text_.size() ? text_[i_] : '\0'; }
  void next() {
    ++i_;
    skip();
  }
  bool atEnd() const { return i_ >= text_.size(); }
  // Takes "-" (and "+" when allowed); true for "-".
  bool sign(bool plusSign) {
    if (peek() == '-') {
      next();
      return true;
    }
    if (plusSign && peek() == '+') next();
    return false;
  }

 private:
  void skip() {
    while (skipBlanks_ && i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t')) ++i_;
  }
  std::string_view text_;
  bool skipBlanks_;
  std::size_t i_ = 0;
};

// The value of the normal form "DIGITSeEXP" (first digit not 0, no sign),
// correctly rounded; infinity beyond the double range, 0 below it.
double magnitudeOf(const char* first, const char* last) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  double v = 0;
  const auto r = std::from_chars(first, last, v);
  if (r.ec != std::errc::result_out_of_range) return v;
  // Out of range: the value is DIGITS times a power of ten, at least 1 when
  // the exponent is not below minus the number of digits.
  const char* const e = std::find(first, last, 'e');
  long long exponent = 0;
  std::from_chars(e + 1, last, exponent);
  return exponent >= -(e - first) ? HUGE_VAL : 0;
#else
  // A C++ library without the floating-point from_chars (emscripten's):
  // strtod reads digits and an exponent alike in every locale, and the normal
  // form has no decimal point.
  (void)last;
  return std::strtod(first, nullptr);
#endif
}

}  // namespace

ScannedNumber scanNumber(std::string_view text, NumberRules rules) {
  ScannedNumber out;
  Cursor c(text, rules.skipBlanks);
  const bool negative = c.sign(rules.plusSign);

  // Mantissa: value = digits * 10^exp10, digits without leading zeros. The
  // normal form "DIGITSeEXP" is built in place; it has no decimal point, so
  // no locale can read it otherwise.
  char normal[kMaxDigits + 2 + 24];
  std::size_t nd = 0;
  std::int64_t exp10 = 0;
  bool anyDigit = false, point = false, beyond = false;
  for (;; c.next()) {
    const char ch = c.peek();
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    if (!isDigit(ch)) break;
    anyDigit = true;
    if (nd == 0 && ch == '0') {
      if (point) --exp10;
    } else if (nd < kMaxDigits) {
      normal[nd++] = ch;
      if (point) --exp10;
    } else {
      beyond = beyond || ch != '0';
      if (!point) ++exp10;
    }
  }
  if (!anyDigit) return out;

  const char e = c.peek();
  if (e == 'E' || e == 'e' || (rules.exponentD && (e == 'D' || e == 'd'))) {
    c.next();
    const bool expNegative = c.sign(rules.plusSign);
    std::int64_t expValue = 0;
    bool expDigit = false;
    for (; isDigit(c.peek()); c.next()) {
      expDigit = true;
      expValue = std::min(kExponentClamp, expValue * 10 + (c.peek() - '0'));
    }
    if (!expDigit && rules.wholeText) return out;
    exp10 += expNegative ? -expValue : expValue;
  }
  if (rules.wholeText && !c.atEnd()) return out;
  out.found = true;

  while (nd > 0 && normal[nd - 1] == '0' && !beyond) {
    --nd;
    ++exp10;
  }
  if (nd == 0) return out;  // zero
  if (beyond) {
    normal[nd++] = '1';
    --exp10;
  }
  normal[nd++] = 'e';
  char* const last = normal + sizeof normal - 1;
  char* const end = std::to_chars(normal + nd, last, exp10).ptr;
  *end = '\0';
  const double magnitude = magnitudeOf(normal, end);
  if (std::isinf(magnitude)) {
    out.overflow = true;
  } else if (magnitude == 0) {
    out.underflow = true;
  } else {
    out.value = negative ? -magnitude : magnitude;
  }
  if ((out.overflow || out.underflow) && rules.wholeText) out.found = false;
  return out;
}

double valueOfText(std::string_view text) { return scanNumber(text, kTypedNumber).value; }

bool typedBeyondDoubleRange(std::string_view text) { return scanNumber(text, kTypedNumber).overflow; }

double valueOfFileItem(std::string_view text) { return scanNumber(text, kFileNumber).value; }

std::optional<double> wholeNumber(std::string_view text) {
  const ScannedNumber n = scanNumber(text, kWholeNumber);
  if (!n.found) return std::nullopt;
  return n.value;
}

namespace {

// A numeric item: optional sign, digits with at most one point, optional
// exponent with optional sign and digits. Anything else was not a number
// and counts as not read.
bool looksNumeric(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') digits = true;
    else if (s[i] == '.' && !point) point = true;
    else break;
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    bool expDigits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) expDigits = true;
    if (!expDigits) return false;
  }
  return i == s.size();
}

// The reader gives 0 for a number too large for a double; such an item
// (non-zero digits with a positive exponent that read as 0) was not read.
bool overflowedToZero(std::string_view s, double v) {
  if (v != 0) return false;
  const std::size_t e = s.find_first_of("EeDd");
  const std::string_view mantissa = s.substr(0, e);
  if (mantissa.find_first_of("123456789") == std::string_view::npos) return false;
  return e != std::string_view::npos && e + 1 < s.size() && s[e + 1] != '-';
}

}  // namespace

std::optional<double> numberOfItem(std::string_view s) {
  if (!looksNumeric(s)) return std::nullopt;
  bool negative = false;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);  // the reader takes no "+"
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  const double v = valueOfFileItem(s);
  if (!isUsable(v) || overflowedToZero(s, v)) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace vtr
