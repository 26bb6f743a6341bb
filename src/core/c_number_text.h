// The C library's number conversions ("%.*g", "%.*f", "%.*e") as the C
// locale writes them, whatever locale the process has set: a host program
// (Python after locale.setlocale, a GUI toolkit) may have chosen a decimal
// comma, and a file, a listing or a typed value must not change with it.
// Every number the program, the tools and the module format goes through
// here or through core/number_format.h; every number read goes through
// core/number_reader.h.
#pragma once

#include <cstddef>
#include <string>

namespace vtr {

// printf("%.*g", precision, v): precision significant digits (0 counts as
// 1), exponent form when the exponent is below -4 or not below precision,
// trailing zeros dropped ("1e+06", "0.0875", "inf", "-nan").
std::string generalText(double v, int precision = 6);
// printf("%+.*g", precision, v): the same with a "+" before a value whose
// sign bit is clear.
std::string signedGeneralText(double v, int precision = 6);
// printf("%.*f", decimals, v).
std::string fixedText(double v, int decimals);
// printf("%.*e", decimals, v): one digit, the point, decimals, "e", sign
// and at least two exponent digits.
std::string scientificText(double v, int decimals);
// The shortest text that reads back to exactly v ("0.1", "1e+200",
// "-0", "inf", "nan"), as std::to_chars without a precision writes it;
// also written at `out` (room for kShortestTextMax characters), returning
// the end, for a writer of many numbers.
inline constexpr std::size_t kShortestTextMax = 32;
char* shortestText(double v, char* out);
std::string shortestText(double v);
// printf("%*s", width, text): blanks before text up to width characters.
std::string alignedRight(std::string text, std::size_t width);

}  // namespace vtr
