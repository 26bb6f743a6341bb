// The confirmation prompt of "r" and "q": msgConfirmY in the prompt area and
// a blinking mark under it, until a key comes or a fixed time runs out.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// Time the prompt waits for its answer, and the blink half-period.
inline constexpr double kConfirmSeconds = 5.0;
inline constexpr double kConfirmBlinkSeconds = 0.25;

// Shows the prompt, waits for one key and restores the prompt area and the
// chart viewport. The key (or "" when none came in time) is left in
// answerKey; returns true when it is "y" or "Y".
bool confirmPrompt(ProgramState& st, Platform& io);

}  // namespace vtr
