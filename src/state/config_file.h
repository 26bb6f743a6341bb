// The configuration file vtr.cfg: ten items separated by commas, blanks or
// line ends (strings may be quoted), read in a fixed order, and an optional
// eleventh, the printer destination. Missing or
// unreadable items keep their start values; the checks of each item are
// applied after reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_reader.h"  // numberOfItem, the reader of its items
#include "state/program_state.h"

namespace vtr {

// Reads the items from the text of a configuration file into the settings.
void readConfigText(ProgramState& st, std::string_view text);

// Reads the file at `path`; a missing file leaves every start value.
void readConfigFile(ProgramState& st, const std::string& path);

// Splits configuration text into its items: a quoted string is one item
// (without the quotes); otherwise an item ends at a comma, blank or line end.
std::vector<std::string> splitConfigItems(std::string_view text);

}  // namespace vtr
