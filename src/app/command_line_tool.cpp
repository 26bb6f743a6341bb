/*
 * Checks and loads what a command-line run names, and reports trouble as text instead of ending
 * the program. The checking and loading functions return an empty string on success and otherwise
 * one line that starts with the offending path, which a caller can pass to badInput for the
 * message and exit code. Net files fill a ProgramState, with or without the configuration file
 * read first; load files fill a ToolLoad with either a row table or measured points. An optional
 * flag separates files that could not be opened or read from files whose content was refused.
 */
#include "app/command_line_tool.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/atomic_file.h"
#include "core/config_file.h"
#include "core/regular_file.h"
#include "editing/load_file.h"
#include "io/net_file.h"

namespace vtr {

int badInput(const char* program, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
  return kExitBadInput;
}

// Returns the first problem found, taking the outputs in order. Each name is compared only with
// the outputs before it, so every pair is met once: for a, b, a the third name is reported as
// written already.
std::string outputNamesProblem(const std::vector<std::string>& inputs,
                               const std::vector<std::string>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string& out = outputs[i];
    const OutputTarget target = outputTarget(out);
    if (target.kind == OutputTarget::Kind::Refused) return out + ": " + target.problem;
    // A device or FIFO is written into, never replaced: two outputs into
    // /dev/null lose nothing.
    if (target.kind == OutputTarget::Kind::Stream) continue;
    for (const std::string& in : inputs) {
      if (sameFile(out, in)) return out + ": is an input of this run (" + in + ")";
    }
    for (std::size_t k = 0; k < i; ++k) {
      if (sameFile(out, outputs[k])) return out + ": is written already as " + outputs[k];
    }
  }
  return "";
}

namespace {

// The problem, marked as one of the file itself when `fileProblem` is given.
std::string fileProblemText(bool* fileProblem, std::string problem) {
  // Callers that don't need the distinction pass a null pointer.
  if (fileProblem) *fileProblem = true;
  return problem;
}

// The record's other constants are its start values.
void startConstants(ProgramState& st) { st.netSignature = kNetSignature; }

}  // namespace

// The net file is read after vtr.cfg, so where both set the same field the net file's value
// stands.
std::string loadNetFileForTool(const std::string& path, const std::string& dir, ProgramState& st,
                               bool* fileProblem) {
  startConstants(st);
  readConfigFile(st, (std::filesystem::path(dir) / "vtr.cfg").string());
  return readNetFileForTool(path, st, fileProblem);
}

// The flag is cleared first, so a value left from an earlier call can't survive. It stays false
// for a wrong format or element count, which are faults of the content.
std::string readNetFileForTool(const std::string& path, ProgramState& st, bool* fileProblem) {
  if (fileProblem) *fileProblem = false;
  startConstants(st);
  switch (readNetFile(path, st)) {
    case NetFileRead::Read:
      break;
    case NetFileRead::NotOpened:
      // The regular-file test only chooses the wording here; both cases count as a file problem.
      return fileProblemText(fileProblem, path + (namesNoRegularFile(path) ? ": not a net file (not a regular file)"
                                                                           : ": cannot open the net file"));
    case NetFileRead::ReadError:
      return fileProblemText(fileProblem, path + ": cannot read the net file");
    case NetFileRead::NotNetFile:
      return path + ": not a net file of the workbench";
  }
  // The count is known only after reading, so st has already been changed when this is refused.
  if (st.elemCount < 0 || st.elemCount > 8) return path + ": the element count is not 0..8";
  // As after ctrl-R: the reading point is the start point.
  st.gammaRe = st.nodeGamma[0][0];
  st.gammaIm = st.nodeGamma[0][1];
  return "";
}

namespace {

// Six significant digits without trailing zeros: 50 gives "50" and 1234567 gives "1.23457e+06".
std::string g6(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace

std::vector<std::string> touchstoneNotes(const TouchstoneData& data, const std::string& name) {
  std::vector<std::string> notes;
  if (data.clampedPoints > 0) {
    notes.push_back(name + ": " + std::to_string(data.clampedPoints) + " point" +
                    (data.clampedPoints == 1 ? "" : "s") + " with 1 < |S| <= 1.05 taken at |S| = 1");
  }
  if (data.referenceFromComment) {
    notes.push_back(name + ": data not renormalized, read at the port impedance of its comment, " +
                    g6(data.load.referenceOhm) + " ohm");
  }
  return notes;
}

std::string outsideDataNote(const MeasuredLoad& load, const std::string& name, double lowMhz,
                            double highMhz) {
  // The empty test comes first because without points there are no band ends to compare. For data
  // over 100..500 MHz, a run over 50..400 gets the note and one over 100..500 does not.
  if (load.points.empty() || (lowMhz >= load.lowMhz() && highMhz <= load.highMhz())) return "";
  return name + ": the data cover " + g6(load.lowMhz()) + " .. " + g6(load.highMhz()) +
         " MHz; outside, the end point is held";
}

std::string readLoadFileForTool(const std::string& path, int port, ToolLoad& load, bool* fileProblem,
                                const StopCheck& stop) {
  if (fileProblem) *fileProblem = false;
  std::string ext = std::filesystem::path(path).extension().string();
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold. Lowercasing lets ".INP" match as well.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (namesNoRegularFile(path)) return fileProblemText(fileProblem, path + ": not a load file (not a regular file)");
  if (ext == ".inp") {
    const LoadFileRead read = readLoadFile(path, load.table, load.rows);
    if (read == LoadFileRead::NotOpened) return fileProblemText(fileProblem, path + ": cannot open the load file");
    if (read != LoadFileRead::Read) return path + ": " + loadFileProblem(read);
    // A row table has no ports to choose from, so any port but 1 is refused even though the table
    // was read.
    if (port != 1) return path + ": --port " + std::to_string(port) + " needs a 2-port Touchstone file";
    return "";
  }
  if (portsOfFileName(path) == 0) return path + ": the load file must end in .inp, .s1p or .s2p";
  bool found = false;
  // `found` tells a file that did not open from one whose content was refused; only the first sets
  // the flag.
  TouchstoneData data = readTouchstoneFile(path, found, port, stop);
  if (!found) return fileProblemText(fileProblem, path + ": cannot open the load file");
  // The line number is added only when there is one, as in "name.s2p:12: ...".
  if (!data.ok()) return path + (data.errorLine > 0 ? ":" + std::to_string(data.errorLine) : "") + ": " + data.error;
  // The notes must be made before the next line moves data.load away, since they print its
  // reference impedance.
  load.notes = touchstoneNotes(data, path);
  load.measured = std::make_shared<const MeasuredLoad>(std::move(data.load));
  return "";
}

}  // namespace vtr
