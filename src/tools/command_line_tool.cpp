/*
 * Checks and reads the files of a command-line run and words whatever is wrong with them. Its
 * functions return the problem as text, empty when there is none, so a caller can test the string
 * and hand it to badInput for the exit code. The readers fill an output argument and can mark,
 * through `fileProblem`, a failure to get at the file as opposed to bad content. The remaining
 * functions compare a load with the frequencies asked of it and phrase the notes, warnings and
 * refusals that follow.
 */
#include "tools/command_line_tool.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include <unistd.h>

#include "core/atomic_file.h"
#include "core/c_number_text.h"
#include "core/config_values.h"
#include "core/regular_file.h"
#include "rf/load_table_file.h"

namespace vtr {

int badInput(const char* program, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
  return kExitBadInput;
}

std::string outputNamesProblem(const std::vector<std::string>& inputs,
                               const std::vector<std::string>& outputs) {
  bool toStandardOutput = false;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string& out = outputs[i];
    if (out == kStandardStream) {
      // Two outputs through one stream would run into each other.
      if (toStandardOutput) return std::string("-: ") + kStandardOutputName + " takes one output at a time";
      toStandardOutput = true;
      continue;
    }
    const OutputTarget target = outputTarget(out);
    // The kind is settled before any comparison, so a name that cannot be written is told as such
    // rather than as a clash.
    if (target.kind == OutputTarget::Kind::Refused) return out + ": " + target.problem;
    // A device or FIFO is written into, never replaced: two outputs into
    // /dev/null lose nothing.
    if (target.kind == OutputTarget::Kind::Stream) continue;
    for (const std::string& in : inputs) {
      // Standard input as the file it may be redirected from.
      if (in == kStandardStream && sameFile(out, "/dev/stdin"))
        return out + ": is an input of this run (" + kStandardInputName + ")";
      if (in != kStandardStream && sameFile(out, in)) return out + ": is an input of this run (" + in + ")";
    }
    // Only earlier outputs are compared, so the later name of a clashing pair is reported: for
    // a.svg, b.svg, a.svg it is the third.
    for (std::size_t k = 0; k < i; ++k) {
      if (sameFile(out, outputs[k])) return out + ": is written already as " + outputs[k];
    }
  }
  return "";
}

namespace {

// The problem, marked as one of the file itself when `fileProblem` is given.
std::string fileProblemText(bool* fileProblem, std::string problem) {
  if (fileProblem) *fileProblem = true;
  return problem;
}

}  // namespace

std::string netFileReadProblem(NetFileRead read, const NetFileProblem& strict, const std::string& name,
                               bool noRegularFile, bool* fileProblem) {
  switch (read) {
    case NetFileRead::Read:
      break;
    case NetFileRead::NotOpened:
      return fileProblemText(fileProblem, name + (noRegularFile ? ": not a net file (not a regular file)"
                                                                : ": cannot open the net file"));
    case NetFileRead::ReadError:
      return fileProblemText(fileProblem, name + ": cannot read the net file");
    case NetFileRead::NotNetFile:
      return name + ": not a net file of the workbench";
  }
  // The strict read refuses an element count outside 0..8 with its line.
  if (strict.line > 0) return name + ":" + std::to_string(strict.line) + ": " + strict.why;
  return "";
}

std::string netFileLinesForTool(const std::string& path, NetFileLines& lines, NetFileRead& read,
                                bool* fileProblem, const StopCheck& stop) {
  // Cleared first so that a true left from an earlier call cannot outlive a read that succeeds.
  if (fileProblem) *fileProblem = false;
  if (path == kStandardStream) {
    read = readNetFileLinesFromStream(STDIN_FILENO, lines, stop);
  } else {
    readNetFileLines(path, lines, read);
  }
  // A file that reads well but lacks the signature is turned into NotNetFile, so that the caller's
  // `read` and the message agree.
  if (read == NetFileRead::Read && !hasNetSignature(lines, kNetSignature)) read = NetFileRead::NotNetFile;
  if (read == NetFileRead::Read) return "";
  // Standard input has no path to examine, so the question about a regular file is asked only of a
  // named file that did not open.
  const bool named = path != kStandardStream;
  return netFileReadProblem(read, NetFileProblem{}, named ? path : kStandardInputName,
                            named && read == NetFileRead::NotOpened && namesNoRegularFile(path), fileProblem);
}

std::string readDesignForTool(const std::string& path, const std::string& dir, ToolDesign& out,
                              bool* fileProblem, const StopCheck& stop) {
  out = ToolDesign{};
  // Read before the net file because the speed of light in it goes into the base design below.
  readConfigValuesFile(out.config, (std::filesystem::path(dir) / "vtr.cfg").string());
  NetFileLines lines;
  NetFileRead read = NetFileRead::NotOpened;
  if (std::string problem = netFileLinesForTool(path, lines, read, fileProblem, stop); !problem.empty())
    return problem;
  // The lines over the record of a new network (rf/net_file_format.h: the
  // program's start values), strictly.
  NetFileRecord record;
  // Passing this makes the read keep its first problem with the line, which the second call of
  // netFileReadProblem turns into "NAME:LINE: why".
  NetFileProblem strict;
  readNetFileRecord(lines, record, &strict);
  if (std::string problem = netFileReadProblem(
          read, strict, path == kStandardStream ? kStandardInputName : path, false, fileProblem);
      !problem.empty())
    return problem;
  // The lines of a net file are laid over this base, so the configured speed of light has to be in
  // it beforehand.
  Design base;
  base.lightSpeed = out.config.lightSpeed;
  out.design = designOfLines(record, base);
  return "";
}

namespace {

std::string g6(double v) { return generalText(v); }

}  // namespace

std::string unformedStartProblem(const StartPoint& s, double f0Mhz, double z0Ohm) {
  const std::optional<double> f = unformedStartFrequency(s, f0Mhz, z0Ohm);
  if (!f) return "";
  return "the load at " + g6(*f) + " MHz has no finite reflection coefficient (it is -Z0, Z0 = " + g6(z0Ohm) +
         " ohm)";
}

// Turns the load into the start point it gives at f0 and lets unformedStartProblem judge that, so
// both kinds of input are refused in the same words.
std::string unformedLoadProblem(const MatchLoad& load, double z0Ohm, double f0Mhz) {
  MatchProblem at;
  at.z0Ohm = z0Ohm;
  at.f0Mhz = f0Mhz;
  return unformedStartProblem(matchStartPoint(at, load), f0Mhz, z0Ohm);
}

std::string unformedLoadProblem(const BroadbandOptions& o) {
  // Loads without a table pass at once; the caller can therefore ask this for whatever load it
  // has.
  if (!o.load.table) return "";
  return unformedLoadProblem(MatchLoad{{}, o.load.table, o.load.tableRows, nullptr}, o.z0Ohm,
                             o.f0Mhz.value_or(o.f1Mhz));
}

std::vector<std::string> touchstoneNotes(const TouchstoneData& data, const std::string& name) {
  std::vector<std::string> notes;
  if (data.clampedPoints > 0) {
    notes.push_back(name + ": " + std::to_string(data.clampedPoints) + " point" +
                    (data.clampedPoints == 1 ? "" : "s") + " with 1 < |S| <= 1.05 taken at |S| = 1");
  }
  // The per-point case is tested first: it has the comment flag set as well, and the branch below
  // would name one impedance for data that have a range of them.
  if (data.referenceFromComment && data.referencePerPoint) {
    notes.push_back(name +
                    ": data not renormalized, each point read at its own port impedance from the comments (" +
                    g6(data.commentLowOhm) + " .. " + g6(data.commentHighOhm) + " ohm real part)");
  } else if (data.referenceFromComment) {
    notes.push_back(name + ": data not renormalized, read at the port impedance of its comment, " +
                    g6(data.load.referenceOhm) + " ohm");
  }
  if (data.noiseSkipped) notes.push_back(name + ": the noise parameters after the network data are not used");
  return notes;
}

AskedFrequencies askedFrequencies(const MeasuredLoad& load, const double* fMhz, std::size_t n) {
  AskedFrequencies a;
  a.reach = load.reachOf(fMhz, n);
  // An empty list must leave here, since minmax_element would return the end pointer and reading
  // it would run past the data. The two frequencies then stay 0.
  if (n == 0) return a;
  const auto [low, high] = std::minmax_element(fMhz, fMhz + n);
  a.lowMhz = *low;
  a.highMhz = *high;
  return a;
}

AskedFrequencies askedFrequencies(const MeasuredLoad& load, std::optional<double> f0Mhz,
                                  std::optional<std::pair<double, double>> bandMhz) {
  // With neither f0 nor a band the defaults stand, reach Inside among them, so outsideDataText has
  // nothing to say.
  AskedFrequencies a;
  if (f0Mhz) a = askedFrequencies(load, &*f0Mhz, 1);
  if (!bandMhz) return a;
  const DataReach band = load.reachOfBand(bandMhz->first, bandMhz->second);
  a.reach = f0Mhz ? joinedReach(a.reach, band) : band;
  // The range is stretched to hold f0 as well: f0 100 with the band 140 .. 150 gives 100 .. 150,
  // while f0 145 leaves 140 .. 150.
  a.lowMhz = f0Mhz ? std::min(a.lowMhz, bandMhz->first) : bandMhz->first;
  a.highMhz = f0Mhz ? std::max(a.highMhz, bandMhz->second) : bandMhz->second;
  return a;
}

std::string outsideDataText(const MeasuredLoad& load, const std::string& name,
                            const AskedFrequencies& asked) {
  // Inside gives no text, Partly a warning and Outside an error. The text alone does not tell the
  // last two apart, so a caller has to look at `asked.reach` to decide whether to stop.
  const DataReach reach = asked.reach;
  const double lowMhz = asked.lowMhz, highMhz = asked.highMhz;
  if (reach == DataReach::Inside) return "";
  const std::string cover =
      name + ": the data cover " + g6(load.lowMhz()) + " .. " + g6(load.highMhz()) + " MHz";
  if (reach == DataReach::Partly) return cover + "; outside, the end point is held";
  const std::string those =
      lowMhz == highMhz ? g6(lowMhz) + " MHz lies" : g6(lowMhz) + " .. " + g6(highMhz) + " MHz lie";
  // The hint after this tries the numbers as Hz: 1.4e8 .. 1.5e8 becomes 140 .. 150 MHz, and if the
  // data reach any of that, the text says so.
  std::string text = cover + "; " + those + " wholly outside them";
  // A band given in Hz, as scikit-rf counts frequencies.
  if (load.reachOfBand(lowMhz * 1E-6, highMhz * 1E-6) != DataReach::Outside)
    text += " (frequencies are in MHz: " + g6(lowMhz) + " Hz is " + g6(lowMhz * 1E-6) + " MHz)";
  return text;
}

std::string readLoadFileForTool(const std::string& path, int port, ToolLoad& load, bool* fileProblem,
                                const StopCheck& stop) {
  if (fileProblem) *fileProblem = false;
  std::string ext = std::filesystem::path(path).extension().string();
  // The cast to unsigned char is needed because tolower is undefined for the negative values a
  // plain char can hold.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Asked before any open, since a plain open of a FIFO waits for a writer.
  if (namesNoRegularFile(path))
    return fileProblemText(fileProblem, path + ": not a load file (not a regular file)");
  if (ext == ".inp") {
    LoadFileItem bad;
    const LoadFileRead read = readLoadFile(path, load.table, load.rows, &bad);
    if (read == LoadFileRead::NotOpened)
      return fileProblemText(fileProblem, path + ": cannot open the load file");
    // Only this outcome names the line and the item; the other failures are told for the whole
    // file below.
    if (read == LoadFileRead::NotNumber)
      return path + ":" + std::to_string(bad.line) + ": " +
             (bad.text.empty() ? "an empty item" : "\"" + bad.text + "\"") + " is " + loadFileProblem(read);
    if (read != LoadFileRead::Read) return path + ": " + loadFileProblem(read);
    // A row table has no ports, so any port but the default 1 is refused rather than ignored.
    if (port != 1) return path + ": --port " + std::to_string(port) + " needs a 2-port Touchstone file";
    return "";
  }
  if (portsOfFileName(path) == 0) return path + ": the load file must end in .inp, .s1p or .s2p";
  bool found = false;
  TouchstoneData data = readTouchstoneFile(path, found, port, stop);
  if (!found) return fileProblemText(fileProblem, path + ": cannot open the load file");
  // The line is added only when it is above 0, so an error of the file as a whole reads "PATH:
  // why".
  if (!data.ok())
    return path + (data.errorLine > 0 ? ":" + std::to_string(data.errorLine) : "") + ": " + data.error;
  // The notes must be made before the next line, which moves `data.load` away while
  // touchstoneNotes still reads its reference impedance.
  load.notes = touchstoneNotes(data, path);
  load.measured = std::make_shared<const MeasuredLoad>(std::move(data.load));
  return "";
}

}  // namespace vtr
