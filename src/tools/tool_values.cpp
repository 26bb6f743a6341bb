// Pairs of command-line numbers, read by the one number reader.
#include "tools/tool_values.h"

#include "core/number_reader.h"

namespace vtr {

std::optional<std::pair<double, double>> argumentPair(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto a = wholeNumber(text.substr(0, comma)), b = wholeNumber(text.substr(comma + 1));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

}  // namespace vtr
