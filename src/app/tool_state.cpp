// A net file read into the program record in the words of the tools.
#include "app/tool_state.h"

#include <filesystem>

#include <unistd.h>

#include "core/regular_file.h"
#include "io/net_file.h"
#include "state/config_file.h"
#include "tools/command_line_tool.h"

namespace vtr {

namespace {

// The record's other constants are its start values.
void startConstants(ProgramState& st) { st.netSignature = kNetSignature; }

// As after ctrl-R, the reading point is the start point.
std::string readingPointAtStart(std::string problem, ProgramState& st) {
  if (problem.empty()) {
    st.gammaRe = st.nodeGamma[0][0];
    st.gammaIm = st.nodeGamma[0][1];
  }
  return problem;
}

}  // namespace

std::string loadNetFileForTool(const std::string& path, const std::string& dir, ProgramState& st,
                               bool* fileProblem, const StopCheck& stop) {
  startConstants(st);
  readConfigFile(st, (std::filesystem::path(dir) / "vtr.cfg").string());
  if (path != kStandardStream) return readNetFileForTool(path, st, fileProblem);
  if (fileProblem) *fileProblem = false;
  NetFileProblem strict;
  const NetFileRead read = readNetFileFromStream(STDIN_FILENO, st, &strict, stop);
  return readingPointAtStart(netFileReadProblem(read, strict, kStandardInputName, false, fileProblem), st);
}

std::string readNetFileForTool(const std::string& path, ProgramState& st, bool* fileProblem) {
  if (fileProblem) *fileProblem = false;
  startConstants(st);
  NetFileProblem strict;
  const NetFileRead read = readNetFile(path, st, &strict);
  return readingPointAtStart(
      netFileReadProblem(read, strict, path, read == NetFileRead::NotOpened && namesNoRegularFile(path),
                         fileProblem),
      st);
}

}  // namespace vtr
