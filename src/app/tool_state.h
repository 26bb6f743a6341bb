// A net file read into the program record as the tools read one (the
// Python module's designs and vtr-match's files are still held as records).
#pragma once

#include <string>

#include "core/stop_check.h"
#include "state/program_state.h"

namespace vtr {

// The design as the workbench holds it after start-up and ctrl-R: the
// constants of start-up, vtr.cfg of `dir` (its data path), then the net file
// at `path` read by the workbench's own reader. Empty, or the problem;
// `fileProblem`, when given, tells a file that cannot be opened or read
// from one that is no net file. `path` "-" reads standard input, up to the
// net file reader's limit, and messages name it "standard input"; `stop`
// is checked while it sends nothing (Stopped).
std::string loadNetFileForTool(const std::string& path, const std::string& dir, ProgramState& st,
                               bool* fileProblem = nullptr, const StopCheck& stop = kNeverStop);
// The same without a configuration file, by name only ("-" is a file).
std::string readNetFileForTool(const std::string& path, ProgramState& st, bool* fileProblem = nullptr);

}  // namespace vtr
