// The configuration file vtr.cfg: ten items separated by commas, blanks or
// line ends (strings may be quoted), read in a fixed order, and an optional
// eleventh, the printer destination. Missing or unreadable items keep their
// start values; the checks of each item are applied after reading. The
// program's record holds the values (state/config_file.h); the tools read
// the values alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/state_types.h"

namespace vtr {

// The items, with the program's start values.
struct ConfigValues {
  double lightSpeed = 299.792;  // m*MHz, as the line formulas take it
  double ptsPerArcSet = 20;
  std::string dataPath, langCode;
  int16 typematicStart = 32, typematicExit = 32;
  int16 palGridZ = 1, palGridY = 2, palGridR = 4, palGridQ = 56;
  std::string printerDestination;

  friend bool operator==(const ConfigValues&, const ConfigValues&) = default;
};

// Reads the items from the text of a configuration file into `v`.
void readConfigValues(ConfigValues& v, std::string_view text);

// Reads the file at `path` (false, nothing changed, when it cannot be read).
bool readConfigValuesFile(ConfigValues& v, const std::string& path);

// Splits configuration text into its items: a quoted string is one item
// (without the quotes); otherwise an item ends at a comma, blank or line end.
std::vector<std::string> splitConfigItems(std::string_view text);

}  // namespace vtr
