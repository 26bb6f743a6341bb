// The command keys of the main loop: one table, compared exactly (case
// matters; ctrl-P is the control character 16, ctrl-Z 26, ctrl-Y 25, Del the
// extended key of scan code 83). The cursor keys and the
// mouse have steps of their own in the main loop, and F1..F10 are events
// (app/function_keys.h), so neither is listed here.
#pragma once

#include <span>
#include <string_view>

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// What the main loop does after a command has run.
enum class CommandOutcome {
  EndPass,     // the pass ends
  GoOn,        // the pass goes on to the deferred evaluation ("?")
  NewNetwork,  // "r" confirmed
  Quit,        // "q" confirmed
};

using CommandFn = CommandOutcome (*)(ProgramState& st, Platform& io, int arg);

struct CommandEntry {
  std::string_view key;
  CommandFn run;
  int arg;  // element number for the tuning keys, otherwise 0
  // A tuning key: its strokes in a row (held or pressed again) are one
  // step of the undo history.
  bool tuning = false;
};

// Every command key, each listed once.
std::span<const CommandEntry> commandTable();

// The entry whose key is exactly `key`, or nullptr.
const CommandEntry* findCommand(std::string_view key);

// "r" and "q": the confirmation prompt, then NewNetwork or Quit when the
// answer is "y" or "Y", EndPass otherwise.
CommandOutcome newNetworkCommand(ProgramState& st, Platform& io, int arg);
CommandOutcome quitCommand(ProgramState& st, Platform& io, int arg);

}  // namespace vtr
