// The JSON dump of the program state for key-script checks: every field
// under its own name, tables as nested arrays [row][column], strings as
// UTF-8 text, numbers that read back to the same double; plus the beeps so
// far, the display palette and the screen text. It reads the whole program
// state, so it lives with the programs in app/, not in the headless backend.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_platform.h"
#include "state/program_state.h"

namespace vtr {

// Every field of `st` (visitFields) by name. Table -> [[...], ...] indexed
// [row][column]; Column -> [...]; Complex -> [re, im]; a record with its own
// fields (PointQuantities) -> object; markList holds only its first
// markCount rows. Added: "beeps" (count so far), "palette" (display colour
// 0..63 of attributes 0..15) and "screenText" (25 strings of 80 characters:
// the character last printed in each text cell, code page 437 as Unicode).
nlohmann::json dumpState(ProgramState& st, const HeadlessPlatform& io);

// The 25 rows of screen text, each 80 characters, as UTF-8.
nlohmann::json screenText(const Framebuffer& fb);

// The dump as text: one top-level field per line (the screen text one row
// per line), doubles in their shortest form that reads back exactly.
std::string formatStateDump(const nlohmann::json& dump);

// Writes formatStateDump(dumpState(st, io)) to `path`; on failure returns
// false and sets `error` (when given).
bool writeStateFile(ProgramState& st, const HeadlessPlatform& io, const std::string& path,
                    std::string* error = nullptr);

}  // namespace vtr
