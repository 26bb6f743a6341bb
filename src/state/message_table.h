// The message strings of the two languages: two fixed lists of 34 texts,
// in the order of the Messages record, exact to the blank.
#pragma once

#include <string_view>

#include "state/fields_settings.h"

namespace vtr {

// Copies the Italian ("I") or the English (anything else) texts into the
// message strings.
void fillMessages(Messages& m, std::string_view langCode);

}  // namespace vtr
