// Start-up: constant tables, small images, configuration, language, title
// screen and grid picture; then the new-network sequence, which a confirmed
// "r" enters again, and the main loop. The chart frame and the small XOR
// images it makes are chart/chart_frame.h.
#pragma once

#include <string>

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

inline constexpr const char* kVersionLine = "version 1.0   2026      ";  // 24 characters
inline constexpr const char* kNoticeLine = "Smith chart impedance matching workbench";

// How a run may begin other than at the title screen (the browser page
// opened with a design in its address): the text of a net file to start
// with, past the title key and the Z0 and f0 prompts, and the language to
// take for it when vtr.cfg leaves the language open ("I" or "E"; "" asks).
// No text, or text that is no net file, starts as usual, language screen
// included.
struct StartChoice {
  std::string language;
  std::string netText;
};

// Steps 1..19 of start-up: everything before the first new network.
// `dir` is where vtr.cfg and vtr.pic are found.
void startUp(ProgramState& st, Platform& io, const std::string& dir, const StartChoice& start = {});

// The language screen: waits for "I" or "E" (lower case counts) and returns it.
std::string chooseLanguage(Platform& io);

// The new-network sequence up to (not including) the main loop; without
// `askOperatingPoint` the Z0 and f0 prompts are left out (a net file sets
// both next).
void startNewNetwork(ProgramState& st, Platform& io, bool askOperatingPoint = true);

// The whole run: start-up, then new networks and the main loop until a
// confirmed "q". Returns the exit code.
int runProgram(ProgramState& st, Platform& io, const std::string& dir, const StartChoice& start = {});

}  // namespace vtr
