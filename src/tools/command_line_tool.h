// What the command-line tools (vtr-eval, vtr-match) share: the message and
// exit code of bad input, the checks of the names a run writes, and the
// net file and load files read as the workbench reads them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config_values.h"
#include "core/stop_check.h"
#include "rf/broadband_optimiser.h"
#include "rf/design.h"
#include "rf/match_chain.h"
#include "rf/measured_load.h"
#include "rf/net_file_format.h"
#include "rf/start_point.h"
#include "rf/touchstone_file.h"

namespace vtr {

// Exit codes of both tools.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNotWritten = 1;  // an output, or no result (vtr-match)
inline constexpr int kExitBadInput = 2;

// "-" as a file name of a tool: standard input for the net file, standard
// output for an output; the name messages give each.
inline constexpr const char* kStandardStream = "-";
inline constexpr const char* kStandardInputName = "standard input";
inline constexpr const char* kStandardOutputName = "standard output";

// One line "PROGRAM: problem" on standard error; returns kExitBadInput.
int badInput(const char* program, const std::string& problem);

// The names a run writes, checked before anything is written: each must be
// something the file writer can write (no directory, no socket), and none
// may lead to an input or to another output (also through links, where the
// later one would keep only its own content). Empty, or the problem. "-"
// is standard input among the inputs, standard output among the outputs,
// where only one may go.
std::string outputNamesProblem(const std::vector<std::string>& inputs,
                               const std::vector<std::string>& outputs);

// The problem of a net file read in the words of the tools (empty: none),
// the file named `name`; `fileProblem`, when given, tells a file that
// cannot be opened or read from one that is no net file (the Python module
// raises OSError for one, ValueError for the other); a strict read's first
// problem is named with its line.
std::string netFileReadProblem(NetFileRead read, const NetFileProblem& strict, const std::string& name,
                               bool noRegularFile, bool* fileProblem);

// The lines of the net file at `path` ("-": standard input, up to the net
// file reader's limit, messages naming it "standard input"; `stop` is
// checked while it sends nothing) with the signature of the workbench.
// Empty, or the problem; `read` says what became of it.
std::string netFileLinesForTool(const std::string& path, NetFileLines& lines, NetFileRead& read,
                                bool* fileProblem = nullptr, const StopCheck& stop = kNeverStop);

// The design as the workbench holds it after start-up and ctrl-R: the
// start values, vtr.cfg of `dir` (the speed of light, its data path), then
// the net file at `path` read strictly over a new network; as after
// ctrl-R the start point's carried reflection coefficient is node 0.
// Empty, or the problem (`fileProblem` and "-" as above).
struct ToolDesign {
  Design design;
  ConfigValues config;
};
std::string readDesignForTool(const std::string& path, const std::string& dir, ToolDesign& out,
                              bool* fileProblem = nullptr, const StopCheck& stop = kNeverStop);

// A tool's load file by name: a row table (.inp, every item a finite
// number, else "PATH:LINE: ..."), or a Touchstone file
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

// Empty, or why the start point `s` cannot be evaluated: at f0, or at a
// load table row's frequency, it has no finite reflection coefficient (the
// load is -Z0). The program keeps its previous start point there; the tools
// and the module refuse it.
std::string unformedStartProblem(const StartPoint& s, double f0Mhz, double z0Ohm);
// The same for the load of vtr-match (as its start point at f0).
std::string unformedLoadProblem(const MatchLoad& load, double z0Ohm, double f0Mhz);
// ... and for a load table of vtr-match --optimise (a fixed load there has R > 0).
std::string unformedLoadProblem(const BroadbandOptions& o);

// The lines a tool prints on standard error about a Touchstone load read
// from `name`: points clamped to |Gamma| = 1, a reference taken from a port
// impedance comment. Empty when there is nothing to say.
std::vector<std::string> touchstoneNotes(const TouchstoneData& data, const std::string& name);

// The frequencies a run asks of a measured load: how they lie against its
// data, and the lowest and highest of them.
struct AskedFrequencies {
  DataReach reach = DataReach::Inside;
  double lowMhz = 0, highMhz = 0;
};
// A list of n frequencies (a sweep, Python's arrays).
AskedFrequencies askedFrequencies(const MeasuredLoad& load, const double* fMhz, std::size_t n);
// f0 (when given) with every frequency of the band F1..F2 (when given).
AskedFrequencies askedFrequencies(const MeasuredLoad& load, std::optional<double> f0Mhz,
                                  std::optional<std::pair<double, double>> bandMhz);

// What a run says when the frequencies it asks of a measured load leave
// the load's data: "" when they lie inside; for Partly the warning that the
// end point is held out there; for Outside the error (no number of the run
// would be measured). Both name the data's range; frequencies that would
// lie in it as Hz say so.
std::string outsideDataText(const MeasuredLoad& load, const std::string& name, const AskedFrequencies& asked);

}  // namespace vtr
