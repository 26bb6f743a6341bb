/*
 * Moves the settings between the program record and a separate ConfigValues, so the parser works
 * on a copy. Both readers fill the copy from the record first, so an item the parser leaves alone
 * goes back with the value it had. The two copy functions must list the same fields, or a setting
 * is lost on one of the ways.
 */
#include "state/config_file.h"

namespace vtr {

ConfigValues configValuesOf(const ProgramState& st) {
  ConfigValues v;
  v.lightSpeed = st.lightSpeed;
  v.ptsPerArcSet = st.ptsPerArcSet;
  v.dataPath = st.dataPath;
  v.langCode = st.langCode;
  v.typematicStart = st.typematicStart;
  v.typematicExit = st.typematicExit;
  v.palGridZ = st.palGridZ;
  v.palGridY = st.palGridY;
  v.palGridR = st.palGridR;
  v.palGridQ = st.palGridQ;
  v.printerDestination = st.printerDestination;
  return v;
}

void storeConfigValues(const ConfigValues& v, ProgramState& st) {
  st.lightSpeed = v.lightSpeed;
  st.ptsPerArcSet = v.ptsPerArcSet;
  st.dataPath = v.dataPath;
  st.langCode = v.langCode;
  st.typematicStart = v.typematicStart;
  st.typematicExit = v.typematicExit;
  st.palGridZ = v.palGridZ;
  st.palGridY = v.palGridY;
  st.palGridR = v.palGridR;
  st.palGridQ = v.palGridQ;
  st.printerDestination = v.printerDestination;
}

void readConfigText(ProgramState& st, std::string_view text) {
  ConfigValues v = configValuesOf(st);
  readConfigValues(v, text);
  storeConfigValues(v, st);
}

void readConfigFile(ProgramState& st, const std::string& path) {
  ConfigValues v = configValuesOf(st);
  // The record is written only when the read reports success; otherwise the copy is dropped.
  if (readConfigValuesFile(v, path)) storeConfigValues(v, st);
}

}  // namespace vtr
