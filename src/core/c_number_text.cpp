// Number conversions by std::to_chars, which the C++ standard defines as
// printf's in the C locale and which never looks at the process locale.
#include "core/c_number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace vtr {

namespace {

enum class Form { general, fixed, scientific };

std::string converted(double v, Form form, int precision) {
  if (precision < 0) precision = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const std::chars_format f = form == Form::general ? std::chars_format::general
                              : form == Form::fixed ? std::chars_format::fixed
                                                    : std::chars_format::scientific;
  // Room for the 309 integer digits of the largest double in fixed form.
  std::string text(static_cast<std::size_t>(precision) + 330, '\0');
  const auto r = std::to_chars(text.data(), text.data() + text.size(), v, f, precision);
  text.resize(r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - text.data()) : 0);
  return text;
#else
  // A C++ library without the floating-point to_chars (emscripten's): its C
  // library (musl) writes "." in every locale, and the browser program never
  // sets one.
  const char* const conversion = form == Form::general ? "%.*g" : form == Form::fixed ? "%.*f" : "%.*e";
  const int n = std::snprintf(nullptr, 0, conversion, precision, v);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), conversion, precision, v);
  text.resize(static_cast<std::size_t>(n));
  return text;
#endif
}

}  // namespace

std::string generalText(double v, int precision) { return converted(v, Form::general, precision); }

std::string signedGeneralText(double v, int precision) {
  std::string text = generalText(v, precision);
  if (!std::signbit(v)) text.insert(text.begin(), '+');
  return text;
}

std::string fixedText(double v, int decimals) { return converted(v, Form::fixed, decimals); }

std::string scientificText(double v, int decimals) { return converted(v, Form::scientific, decimals); }

char* shortestText(double v, char* out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::to_chars(out, out + kShortestTextMax, v).ptr;
#else
  // The fewest significant digits (at most 17, which always do) that read
  // back; the browser's C library reads and writes "." in every locale.
  std::string text = generalText(v);
  for (int digits = 1; std::isfinite(v); ++digits) {
    text = generalText(v, digits);
    if (digits >= 17 || std::strtod(text.c_str(), nullptr) == v) break;
  }
  return std::copy_n(text.data(), std::min(text.size(), kShortestTextMax), out);
#endif
}

std::string shortestText(double v) {
  char text[kShortestTextMax];
  return std::string(text, shortestText(v, text));
}

std::string alignedRight(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace vtr
