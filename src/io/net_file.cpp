// Net files of the program: its record mapped onto the format's record
// (rf/net_file_format.h), read by name or from a stream. (The ctrl-S /
// ctrl-R commands that use it are io/net_commands.cpp.)
#include "io/net_file.h"

namespace vtr {

namespace {

// The start fields a net file holds: a load-file start impedance (zsMode 6)
// is written, and after a save kept, as the fixed impedance at the current f0.
struct WrittenStart {
  double mode, show1, show2;
  std::string unit, form;
};

WrittenStart writtenStart(const NetworkFields& st) {
  if (st.zsMode != 6) return {st.zsMode, st.zsShow1, st.zsShow2, st.zsUnit, st.zsForm};
  return {1, st.zsValue1, st.zsTableX, "X", "I"};
}

}  // namespace

void keepWrittenStart(NetworkFields& st) {
  WrittenStart w = writtenStart(st);
  st.zsMode = w.mode;
  st.zsShow1 = w.show1;
  st.zsShow2 = w.show2;
  st.zsUnit = std::move(w.unit);
  st.zsForm = std::move(w.form);
}

NetFileRecord netRecordOf(const ProgramState& st) {
  NetFileRecord r;
  r.f0Mhz = st.f0Mhz;
  r.z0Ohm = st.z0Ohm;
  r.elemCount = st.elemCount;
  r.zsMode = st.zsMode;
  r.evalFrom = st.evalFrom;
  r.evalTo = st.evalTo;
  r.selPointMode = st.selPointMode;
  r.zsUnit = st.zsUnit;
  r.zsValue2 = st.zsValue2;
  r.zsValue1 = st.zsValue1;
  r.zsGammaMag = st.zsGammaMag;
  r.zsGammaDeg = st.zsGammaDeg;
  r.zsForm = st.zsForm;
  r.zsShow2 = st.zsShow2;
  r.zsShow1 = st.zsShow1;
  r.startNode = st.nodeGamma[0];
  r.startPixel = {st.arcPixels[0][0], st.arcPixels[1][0]};
  r.calcA1 = st.calcA1;
  r.calcA2 = st.calcA2;
  r.calcB1 = st.calcB1;
  r.calcB2 = st.calcB2;
  r.calcModeB = st.calcModeB;
  r.calcModeA = st.calcModeA;
  r.calcOp = st.calcOp;
  r.elemAux = st.elemAux;
  r.elemData = st.elemData;
  return r;
}

void applyNetRecord(const NetFileRecord& r, ProgramState& st) {
  st.f0Mhz = r.f0Mhz;
  st.z0Ohm = r.z0Ohm;
  st.elemCount = r.elemCount;
  st.zsMode = r.zsMode;
  st.evalFrom = r.evalFrom;
  st.evalTo = r.evalTo;
  st.selPointMode = r.selPointMode;
  st.zsUnit = r.zsUnit;
  st.zsValue2 = r.zsValue2;
  st.zsValue1 = r.zsValue1;
  st.zsGammaMag = r.zsGammaMag;
  st.zsGammaDeg = r.zsGammaDeg;
  st.zsForm = r.zsForm;
  st.zsShow2 = r.zsShow2;
  st.zsShow1 = r.zsShow1;
  st.nodeGamma[0] = r.startNode;
  st.arcPixels[0][0] = r.startPixel[0];
  st.arcPixels[1][0] = r.startPixel[1];
  st.calcA1 = r.calcA1;
  st.calcA2 = r.calcA2;
  st.calcB1 = r.calcB1;
  st.calcB2 = r.calcB2;
  st.calcModeB = r.calcModeB;
  st.calcModeA = r.calcModeA;
  st.calcOp = r.calcOp;
  st.elemAux = r.elemAux;
  st.elemData = r.elemData;
}

std::string formatNetFile(const ProgramState& st) {
  NetFileRecord r = netRecordOf(st);
  const WrittenStart start = writtenStart(st);
  r.zsMode = start.mode;
  r.zsShow1 = start.show1;
  r.zsShow2 = start.show2;
  r.zsUnit = start.unit;
  r.zsForm = start.form;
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
