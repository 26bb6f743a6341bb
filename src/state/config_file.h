// The configuration file vtr.cfg read into the program record: its items
// and checks are core/config_values.h; the record holds the values.
#pragma once

#include <string>
#include <string_view>

#include "core/config_values.h"
#include "core/number_reader.h"  // numberOfItem, the reader of its items
#include "state/program_state.h"

namespace vtr {

// The record's configuration values, and the values written into it.
ConfigValues configValuesOf(const ProgramState& st);
void storeConfigValues(const ConfigValues& v, ProgramState& st);

// Reads the items from the text of a configuration file into the settings.
void readConfigText(ProgramState& st, std::string_view text);

// Reads the file at `path`; a missing file leaves every start value.
void readConfigFile(ProgramState& st, const std::string& path);

}  // namespace vtr
