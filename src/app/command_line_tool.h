// What the command-line tools (vtr-eval, vtr-match) share: the message and
// exit code of bad input, the checks of the names a run writes, and the
// net file and load files read as the workbench reads them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/measured_load.h"
#include "core/program_state.h"
#include "core/stop_check.h"
#include "editing/touchstone_file.h"
#include "network/start_point.h"

namespace vtr {

// Exit codes of both tools.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNotWritten = 1;  // an output, or no result (vtr-match)
inline constexpr int kExitBadInput = 2;

// One line "PROGRAM: problem" on standard error; returns kExitBadInput.
int badInput(const char* program, const std::string& problem);

// The names a run writes, checked before anything is written: each must be
// something the file writer can write (no directory, no socket), and none
// may lead to an input or to another output (also through links, where the
// later one would keep only its own content). Empty, or the problem.
std::string outputNamesProblem(const std::vector<std::string>& inputs,
                               const std::vector<std::string>& outputs);

// The design as the workbench holds it after start-up and ctrl-R: the
// constants of start-up, vtr.cfg of `dir` (its data path), then the net file
// at `path` read by the workbench's own reader. Empty, or the problem;
// `fileProblem`, when given, tells a file that cannot be opened or read
// from one that is no net file (the Python module raises OSError for one,
// ValueError for the other).
std::string loadNetFileForTool(const std::string& path, const std::string& dir, ProgramState& st,
                               bool* fileProblem = nullptr);
// The same without a configuration file.
std::string readNetFileForTool(const std::string& path, ProgramState& st, bool* fileProblem = nullptr);

// A tool's load file by name: a row table (.inp), or a Touchstone file
// (.s1p, .s2p read at `port`; another .sNp is refused saying how many ports
// it has) with every point kept. Empty, or the problem (`fileProblem` as
// above); `notes` are the lines a run prints about the file on standard
// error. `stop` is checked while a Touchstone file is read (Stopped).
struct ToolLoad {
  LoadTable table{};  // an .inp file
  double rows = 0;
  std::shared_ptr<const MeasuredLoad> measured;  // a Touchstone file
  std::vector<std::string> notes;
};
std::string readLoadFileForTool(const std::string& path, int port, ToolLoad& load,
                                bool* fileProblem = nullptr, const StopCheck& stop = kNeverStop);

// The lines a tool prints on standard error about a Touchstone load read
// from `name`: points clamped to |Gamma| = 1, a reference taken from a port
// impedance comment. Empty when there is nothing to say.
std::vector<std::string> touchstoneNotes(const TouchstoneData& data, const std::string& name);

// The line a tool prints once when frequencies from lowMhz to highMhz reach
// outside the load's data; empty when they do not.
std::string outsideDataNote(const MeasuredLoad& load, const std::string& name, double lowMhz,
                            double highMhz);

}  // namespace vtr
