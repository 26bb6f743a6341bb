// The confirmation prompt.
#include "core/confirm_prompt.h"

namespace vtr {

bool confirmPrompt(ProgramState& st, Platform&) {
  st.answerKey.clear();
  return false;
}

}  // namespace vtr
