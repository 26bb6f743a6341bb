// The one reader of decimal numbers: typed entries, number items of net,
// load and configuration files, Touchstone values and the tools'
// command-line values all go through scanNumber. There is one grammar,
//
//   [sign] digits-with-at-most-one-point [exponent-letter [sign] digits]
//
// and the callers differ only in what they accept around it (NumberRules).
// The digits are normalised here and converted by the correctly rounded
// std::from_chars, which no process locale changes.
#pragma once

#include <optional>
#include <string_view>

namespace vtr {

struct NumberRules {
  bool skipBlanks = false;  // blanks and tabs are ignored wherever they stand
  bool plusSign = false;    // "+" may stand where "-" may (mantissa and exponent)
  bool exponentD = false;   // "D"/"d" is an exponent letter like "E"/"e"
  // The number fills the whole text, an exponent letter needs digits, and a
  // value out of the double range is no number. Without it reading stops at
  // the first character that does not fit and an exponent without digits is 0.
  bool wholeText = false;
};

// The program's entry rule: "-" only, "E"/"e", reading stops where the text
// stops fitting ("2E-3x" is 0.002).
inline constexpr NumberRules kTypedNumber{};
// Number items of files: blanks skipped, "D" exponents, "+" signs ("1E+020").
inline constexpr NumberRules kFileNumber{true, true, true, false};
// A value that is all of a word: a command-line value, a Touchstone number.
inline constexpr NumberRules kWholeNumber{false, true, false, true};

struct ScannedNumber {
  bool found = false;      // the text holds a number by the rules
  bool overflow = false;   // ... too large for a double
  bool underflow = false;  // ... with digits, but too small to be anything but 0
  double value = 0;        // correctly rounded (ties to even); 0 when not found or
                           // out of range; never -0
};

ScannedNumber scanNumber(std::string_view text, NumberRules rules);

// Value of a typed text by the entry rule; no digit before the first
// character that does not fit, or a value beyond the double range ("1E999"),
// gives 0, the value every caller treats as "no usable number".
double valueOfText(std::string_view text);
// Whether a typed text reads as a value too large for a double (the texts
// that valueOfText gives 0 for although they hold digits).
bool typedBeyondDoubleRange(std::string_view text);
// Value of a number item of a file (kFileNumber), 0 as valueOfText.
double valueOfFileItem(std::string_view text);
// A finite number filling the whole text (kWholeNumber), else nothing.
std::optional<double> wholeNumber(std::string_view text);
// The value of one number item of the configuration and net files: an
// optional sign, digits with at most one point, an optional exponent ("E"
// or "D"). Nothing when the item is not a number or its value is too large
// for a double.
std::optional<double> numberOfItem(std::string_view item);

}  // namespace vtr
