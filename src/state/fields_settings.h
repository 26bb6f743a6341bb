// Settings from the configuration file, the message strings of the chosen
// language, the calculator operands and the constants set once at start.
#pragma once

#include "core/state_types.h"

namespace vtr {

// The 34 message strings, filled from the language table.
struct Messages {
  // The texts sit in one member of the settings, so code reads st.messages.msgSwr where other
  // settings are read as st.langCode. A new text needs a line in visitFields and an assignment in
  // both language lists; if one list missed it, the string would keep whatever it held before the
  // call.
  std::string msgPleaseWait, msgPressKey, msgListHeader, msgQuitHelp, msgSwr, msgValuePrompt, msgReactance,
      msgLineImpedance, msgSpeedFactor, msgAttenuation, msgZsFormMenu, msgReflCoeff, msgStartFreq,
      msgStopFreq, msgFreqStep, msgStepsPerMarker, msgEscQuit, msgPrinterMenu, msgSizeMenu, msgPressKeyExit,
      msgErrorBanner, msgTolZ, msgTolC, msgTolL, msgTolTLength, msgTolTImpedance, msgTolN, msgBufferFull,
      msgLoadNet, msgSaveNet, msgFileNotFound, msgPointsPerArc, msgConfirmY, msgAutotuning;

  // Inside the body v is a named reference, so the same visitor object takes all the calls and can
  // gather results across them.
  template <class V>
  void visitFields(V&& v) {
    v("msgPleaseWait", msgPleaseWait);
    v("msgPressKey", msgPressKey);
    v("msgListHeader", msgListHeader);
    v("msgQuitHelp", msgQuitHelp);
    v("msgSwr", msgSwr);
    v("msgValuePrompt", msgValuePrompt);
    v("msgReactance", msgReactance);
    v("msgLineImpedance", msgLineImpedance);
    v("msgSpeedFactor", msgSpeedFactor);
    v("msgAttenuation", msgAttenuation);
    v("msgZsFormMenu", msgZsFormMenu);
    v("msgReflCoeff", msgReflCoeff);
    v("msgStartFreq", msgStartFreq);
    v("msgStopFreq", msgStopFreq);
    v("msgFreqStep", msgFreqStep);
    v("msgStepsPerMarker", msgStepsPerMarker);
    v("msgEscQuit", msgEscQuit);
    v("msgPrinterMenu", msgPrinterMenu);
    v("msgSizeMenu", msgSizeMenu);
    v("msgPressKeyExit", msgPressKeyExit);
    v("msgErrorBanner", msgErrorBanner);
    v("msgTolZ", msgTolZ);
    v("msgTolC", msgTolC);
    v("msgTolL", msgTolL);
    v("msgTolTLength", msgTolTLength);
    v("msgTolTImpedance", msgTolTImpedance);
    v("msgTolN", msgTolN);
    v("msgBufferFull", msgBufferFull);
    v("msgLoadNet", msgLoadNet);
    v("msgSaveNet", msgSaveNet);
    v("msgFileNotFound", msgFileNotFound);
    v("msgPointsPerArc", msgPointsPerArc);
    v("msgConfirmY", msgConfirmY);
    v("msgAutotuning", msgAutotuning);
  }
};

// This is a base class of ProgramState, so its member names must differ from those of the other
// field groups; the same name in two bases would make st.name ambiguous.
struct SettingsFields {
  std::string dataPath;
  std::string langCode;
  int16 typematicStart = 32, typematicExit = 32;
  std::string netSignature;
  Messages messages{};

  // --- calculator operands (kept in net files) ---
  double calcA1 = 0, calcA2 = 0, calcB1 = 0, calcB2 = 0;
  double calcModeA = 0, calcModeB = 0;
  std::string calcOp = "+";

  // --- constants (pi is the program constant piConst of program_state.h) ---
  double radToDeg = 57.29578;
  // 20 * log10(e), about 8.686, turns the natural logarithm of a magnitude into dB: for 0.5, ln
  // gives -0.693 and the product is -6.02 dB.
  double lnToDb = 20 * 0.4342944819;
  Column<int16, 11> bitWeight{1, 2, 4, 8, 16, 32, 64, 128};  // 2^i for bits 0..7

  template <class V>
  void visitFields(V&& v) {
    v("dataPath", dataPath);
    v("langCode", langCode);
    v("typematicStart", typematicStart);
    v("typematicExit", typematicExit);
    v("netSignature", netSignature);
    // The texts reach the visitor under their bare names, with nothing to mark them as nested, so
    // a setting must not reuse the name of a text.
    messages.visitFields(v);
    v("calcA1", calcA1);
    v("calcA2", calcA2);
    v("calcB1", calcB1);
    v("calcB2", calcB2);
    v("calcModeA", calcModeA);
    v("calcModeB", calcModeB);
    v("calcOp", calcOp);
    v("radToDeg", radToDeg);
    v("lnToDb", lnToDb);
    v("bitWeight", bitWeight);
  }
};

}  // namespace vtr
