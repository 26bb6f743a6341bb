#include "app/command_line_tool.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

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

std::string outputNamesProblem(const std::vector<std::string>& inputs,
                               const std::vector<std::string>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string& out = outputs[i];
    const OutputTarget target = outputTarget(out);
    if (target.kind == OutputTarget::Kind::Refused) return out + ": " + target.problem;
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
  if (fileProblem) *fileProblem = true;
  return problem;
}

void startConstants(ProgramState& st) {
  st.netSignature = kNetSignature;
  st.piConst = 3.1415927;
  st.lnToDb = 20 * 0.4342944819;
  st.radToDeg = 57.29578;
}

}  // namespace

std::string loadNetFileForTool(const std::string& path, const std::string& dir, ProgramState& st,
                               bool* fileProblem) {
  startConstants(st);
  readConfigFile(st, (std::filesystem::path(dir) / "vtr.cfg").string());
  return readNetFileForTool(path, st, fileProblem);
}

std::string readNetFileForTool(const std::string& path, ProgramState& st, bool* fileProblem) {
  if (fileProblem) *fileProblem = false;
  startConstants(st);
  switch (readNetFile(path, st)) {
    case NetFileRead::Read:
      break;
    case NetFileRead::NotOpened:
      return fileProblemText(fileProblem, path + (namesNoRegularFile(path) ? ": not a net file (not a regular file)"
                                                                           : ": cannot open the net file"));
    case NetFileRead::ReadError:
      return fileProblemText(fileProblem, path + ": cannot read the net file");
    case NetFileRead::NotNetFile:
      return path + ": not a net file of the workbench";
  }
  if (st.elemCount < 0 || st.elemCount > 8) return path + ": the element count is not 0..8";
  // As after ctrl-R: the reading point is the start point.
  st.gammaRe = st.nodeGamma[0][0];
  st.gammaIm = st.nodeGamma[0][1];
  return "";
}

std::string readLoadFileForTool(const std::string& path, LoadTable& table, double& rows, bool* fileProblem) {
  if (fileProblem) *fileProblem = false;
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (namesNoRegularFile(path)) return fileProblemText(fileProblem, path + ": not a load file (not a regular file)");
  if (ext == ".inp") {
    if (!readLoadFile(path, table, rows)) return fileProblemText(fileProblem, path + ": cannot open the load file");
  } else if (ext == ".s1p") {
    bool found = false;
    const TouchstoneData data = readTouchstoneFile(path, found);
    if (!found) return fileProblemText(fileProblem, path + ": cannot open the load file");
    if (!data.ok()) return path + (data.errorLine > 0 ? ":" + std::to_string(data.errorLine) : "") + ": " + data.error;
    tableFromTouchstone(data.points, table, rows);
  } else {
    return path + ": the load file must end in .inp or .s1p";
  }
  if (!(rows >= 1)) return path + ": the load file holds no rows";
  return "";
}

}  // namespace vtr
