// The values the command-line tools read from their arguments beside single
// numbers (core/number_reader's wholeNumber): a pair of them "A,B".
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace vtr {

// "A,B": two numbers, each a whole-text value.
std::optional<std::pair<double, double>> argumentPair(std::string_view text);

}  // namespace vtr
