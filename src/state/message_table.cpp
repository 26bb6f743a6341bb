/*
 * Holds the wording of the user interface in two languages and copies one of them into a Messages
 * record. The two fill functions are private to this file and assign the same 34 members;
 * fillMessages picks between them by the language code. Since a call overwrites the whole record,
 * it can be repeated to change the language without leaving texts of the other one behind.
 */
#include "state/message_table.h"

namespace vtr {

namespace {

void fillEnglish(Messages& m) {
  m.msgPleaseWait = "                       please wait               ";
  m.msgPressKey = "                  press a key to continue  ";
  // Exactly 21 characters, the full width of the status column (60..80); the Italian header has
  // the same length.
  m.msgListHeader = "Type Val Conn Key Sel";
  m.msgQuitHelp = "q=quit r=new ?=help";
  m.msgSwr = "SWR= ";
  m.msgValuePrompt = "Value (ohm-uH-pF-m-N)";
  m.msgReactance = "reactance X (ohm)";
  m.msgLineImpedance = "Line impedance (ohm)";
  m.msgSpeedFactor = "    Speed factor   ";
  m.msgAttenuation = "Attenuation  (dB/m)";
  m.msgZsFormMenu = "A)dm I)mp C)or F)ile";
  m.msgReflCoeff = "Coefficient of ref";
  m.msgStartFreq = "start freq. (MHz)";
  m.msgStopFreq = "stop  freq. (MHz)";
  m.msgFreqStep = "freq. step  (MHz)";
  m.msgStepsPerMarker = " steps per marker  ";
  m.msgEscQuit = "press <ESC> to quit";
  m.msgPrinterMenu = "E)pson / H)p laser";
  m.msgSizeMenu = "G) big or P) small";
  m.msgPressKeyExit = "     press a key to exit";
  m.msgErrorBanner = "        *******        E R R O R       *******        ";
  // Blanks on both sides pad the text to the 19 characters of a prompt line, which centres it.
  m.msgTolZ = "  Tolerance of Z   ";
  m.msgTolC = "  Tolerance of C   ";
  m.msgTolL = "  Tolerance of L   ";
  m.msgTolTLength = "  Tol. lenght of T ";
  m.msgTolTImpedance = "Tol. impedance of T";
  m.msgTolN = "  Tolerance of N   ";
  m.msgBufferFull = "    Buffer full    ";
  m.msgLoadNet = "Load net from disk ";
  m.msgSaveNet = "Save net on def-disk";
  m.msgFileNotFound = "  File not found   ";
  m.msgPointsPerArc = "  Points per arc   ";
  m.msgConfirmY = "Press <Y> to confirm";
  m.msgAutotuning = "    Autotuning     ";
}

void fillItalian(Messages& m) {
  m.msgPleaseWait = "                     prego attendere             ";
  m.msgPressKey = "            premere un tasto per continuare";
  m.msgListHeader = "Tipo Val Conn Key Sel";
  m.msgQuitHelp = "q=quit r=new ?=help";
  m.msgSwr = "ROS= ";
  m.msgValuePrompt = "Valore(ohm-uH-pF-m-N)";
  m.msgReactance = "reattanza X (ohm)";
  m.msgLineImpedance = "Imp. di linea (ohm)";
  // \x85 is the accented a of the DOS code page, kept as a single byte: 18 letters and blanks plus
  // this one make 19, whereas a UTF-8 pair would make 20.
  m.msgSpeedFactor = "Fattore di velocit\x85";
  m.msgAttenuation = "Fat. perdita (dB/m)";
  // The letters A, I, C and F are the same as in the English menu, so an answer key means the same
  // in both languages.
  m.msgZsFormMenu = "A)mm I)mp C)dr F)ile";
  m.msgReflCoeff = "Coeff. di rifless.";
  m.msgStartFreq = "f iniziale in MHz";
  m.msgStopFreq = "f  finale  in MHz";
  m.msgFreqStep = "incremento in MHz";
  m.msgStepsPerMarker = " steps per marker  ";
  m.msgEscQuit = " <ESC> per uscire  ";
  m.msgPrinterMenu = "E)pson o H)p laser";
  m.msgSizeMenu = "G)rande o P)iccola";
  m.msgPressKeyExit = "premere un tasto per uscire ";
  m.msgErrorBanner = "        *******       E R R O R E       *******        ";
  m.msgTolZ = "  Tolleranza su Z  ";
  m.msgTolC = "  Tolleranza su C  ";
  m.msgTolL = "  Tolleranza su L  ";
  m.msgTolTLength = "  Toll.lunghezza T ";
  m.msgTolTImpedance = "  Toll.impedenza T ";
  m.msgTolN = "  Tolleranza su N  ";
  m.msgBufferFull = "   Buffer pieno    ";
  m.msgLoadNet = "Leggi rete da disco";
  m.msgSaveNet = "Salva rete su disco";
  m.msgFileNotFound = " File non trovato  ";
  m.msgPointsPerArc = "Impostazione di Ppa";
  m.msgConfirmY = "<Y> per confermare ";
  m.msgAutotuning = "  Autoregolazione  ";
}

}  // namespace

// The comparison is exact: "i", an empty code or an unknown one selects English, so there is no
// failure to report.
void fillMessages(Messages& m, std::string_view langCode) {
  if (langCode == "I") fillItalian(m);
  else fillEnglish(m);
}

}  // namespace vtr
