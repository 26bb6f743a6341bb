// Net files of the program: its record mapped onto the format's record
// (rf/net_file_format.h), read by name or from a stream. (The ctrl-S /
// ctrl-R commands that use it are io/net_commands.cpp.)
#include "io/net_file.h"

#include "state/design_mapping.h"

namespace vtr {

void keepWrittenStart(NetworkFields& st) {
  // The start lines as the writer puts them (rf/net_file_format.h).
  NetFileRecord r;
  r.zsMode = st.zsMode;
  r.zsValue1 = st.zsValue1;
  r.zsShow1 = st.zsShow1;
  r.zsShow2 = st.zsShow2;
  r.zsUnit = st.zsUnit;
  r.zsForm = st.zsForm;
  writeLoadStartAsFixed(r, st.zsTableX);
  st.zsMode = r.zsMode;
  st.zsShow1 = r.zsShow1;
  st.zsShow2 = r.zsShow2;
  st.zsUnit = std::move(r.zsUnit);
  st.zsForm = std::move(r.zsForm);
}

std::string formatNetFile(const ProgramState& st) {
  NetFileRecord r = netRecordOf(st);
  writeLoadStartAsFixed(r, st.zsTableX);
  return netFileText(st.netSignature, r);
}

bool hasNetSignature(const NetFileLines& lines, const ProgramState& st) {
  return hasNetSignature(lines, std::string_view(st.netSignature));
}

void applyNetFields(const NetFileLines& lines, ProgramState& st, NetFileProblem* strict) {
  NetFileRecord r = netRecordOf(st);
  readNetFileRecord(lines, r, strict);
  applyNetRecord(r, st);
  // No arc is drawn after the reset: new arcs are drawn with the current
  // points per arc.
  st.ptsPerArcDrawn = st.ptsPerArcNew;
}

bool applyNetFile(const NetFileLines& file, ProgramState& st, NetFileProblem* strict) {
  if (!hasNetSignature(file, st)) return false;
  // What a load clears before reading.
  resetForNewNetwork(st);
  st.noAutoFlag.fill(0);
  st.noAutoCount = 0;
  applyNetFields(file, st, strict);
  return true;
}

bool parseNetFile(std::string_view bytes, ProgramState& st, NetFileProblem* strict) {
  NetFileLines lines;
  lines.feed(bytes.substr(0, kNetFileReadLimit));
  lines.finish();
  return applyNetFile(lines, st, strict);
}

NetFileRead readNetFile(const std::string& path, ProgramState& st, NetFileProblem* strict) {
  NetFileLines lines;
  NetFileRead status = NetFileRead::NotOpened;
  if (!readNetFileLines(path, lines, status)) return status;
  return applyNetFile(lines, st, strict) ? NetFileRead::Read : NetFileRead::NotNetFile;
}

NetFileRead readNetFileFromStream(int fd, ProgramState& st, NetFileProblem* strict, const StopCheck& stop) {
  NetFileLines lines;
  if (readNetFileLinesFromStream(fd, lines, stop) != NetFileRead::Read) return NetFileRead::ReadError;
  return applyNetFile(lines, st, strict) ? NetFileRead::Read : NetFileRead::NotNetFile;
}

}  // namespace vtr
