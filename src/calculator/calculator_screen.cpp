// The calculator panel, its key summary and its key loop.
#include "calculator/calculator_screen.h"

#include <array>
#include <string>

#include "calculator/calculator_arithmetic.h"
#include "chart/chart_frame.h"
#include "core/number_format.h"
#include "core/number_reader.h"
#include "editing/number_field.h"
#include "io/hardcopy.h"

namespace vtr {

namespace {

constexpr int kTextColour = 15;
constexpr int kFrameColour = 14;
constexpr int kSelectedColour = 12;
constexpr int kFirstRow = 10;   // first term
constexpr int kSecondRow = 12;  // second term
constexpr int kModeCol = 57;    // "i" or "f"
constexpr int kEntryLimitDefault = 79;

constexpr char kTab = 9;
constexpr char kEnter = 13;

// [SECTION] Fields

struct FieldPlace {
  int row;
  int entryCol;               // first typing column
  int lastCol;                // entryColMax while it is edited
  int lineX0, lineX1, lineY;  // underline (screen pixels)
};

constexpr std::array<FieldPlace, 4> kFields{{
    {kFirstRow, 4, 22, 18, 202, 142},
    {kFirstRow, 34, 52, 258, 442, 142},
    {kSecondRow, 4, 22, 18, 202, 170},
    {kSecondRow, 34, 52, 258, 442, 170},
}};

double& fieldValue(ProgramState& st, int field) {
  switch (field) {
    case 0:
      return st.calcA1;
    case 1:
      return st.calcA2;
    case 2:
      return st.calcB1;
    default:
      return st.calcB2;
  }
}

// calcField as an index 0..3 (it is only ever set here, but stay safe).
int selected(const ProgramState& st) { return st.calcField >= 0 && st.calcField <= 3 ? st.calcField : 0; }

void underline(Framebuffer& fb, int field, int colour) {
  const FieldPlace& f = kFields[static_cast<std::size_t>(field)];
  fb.line(f.lineX0, f.lineY, f.lineX1, f.lineY, colour);
}

void moveSelection(ProgramState& st, Framebuffer& fb, int to) {
  underline(fb, selected(st), 0);
  st.calcField = static_cast<int16>(to);
  underline(fb, to, kSelectedColour);
}

const char* modeLetter(double mode) { return mode == 1 ? "f" : "i"; }

// A term's row: 54 blanks, the two numbers (columns 3 and 33, each one
// left of its field's entry column) and the form letter.
void showTerm(Framebuffer& fb, int row, double v1, double v2, const char* letter) {
  fb.printText(row, 3, std::string(54, ' '), kTextColour);
  fb.printText(row, 3, plainDecimal(v1), kTextColour);
  fb.printText(row, 33, plainDecimal(v2), kTextColour);
  fb.printText(row, kModeCol, letter, kTextColour);
}

void toggleMode(double& mode, Framebuffer& fb, int row) {
  if (mode == 0) {
    mode = 1;
    fb.printText(row, kModeCol, "f", kTextColour);
  } else {
    mode = 0;
    fb.printText(row, kModeCol, "i", kTextColour);
  }
}

// "N" and "D": the result shown and stored as the term of `row`, which
// becomes rectangular if it was polar; then the new result.
void copyResult(ProgramState& st, Platform& io, int row, double& v1, double& v2, double& mode) {
  showTerm(io.display(), row, st.calcRe, st.calcIm, "i");
  v1 = st.calcRe;
  v2 = st.calcIm;
  if (mode == 1) toggleMode(mode, io.display(), row);
  calcEvaluate(st, io);
}

// [SECTION] Panel and key summary

struct SummaryLine {
  int row, col;
  const char* text;
};

const SummaryLine kSummaryEnglish[] = {
    {3, 18, "COMPLEX NUMBERS CALCULATOR"},
    {5, 12, "$    -> quit the calculator"},
    {6, 12, "E    -> result = EXP(first term)"},
    {7, 12, "L    -> result = LN (first term)"},
    {8, 10, "enter  -> enable the selected field"},
    {18, 12, "N    -> copy the result to the first term"},
    {19, 12, "D    -> copy the result to the second term"},
    {20, 12, ">    -> change mode at the first term"},
    {21, 12, "<    -> change mode at the second term"},
    {22, 12, "\\    -> select the field vertically"},
    {23, 11, "tab   -> select the field orizontally"},
    {24, 10, "space  -> select the field sequentially"},
};

const SummaryLine kSummaryItalian[] = {
    {3, 16, "CALCOLATRICE A NUMERI COMPLESSI"},
    {5, 12, "$    -> abbandona la calcolatrice"},
    {6, 12, "E    -> risultato = EXP(primo termine)"},
    {7, 12, "L    -> risultato = LN(primo termine)"},
    {8, 10, "enter  -> attiva il campo selezionato"},
    {18, 12, "N    -> copia il risultato al primo termine"},
    {19, 12, "D    -> copia il risultato al secondo termine"},
    {20, 12, ">    -> cambia modo per il primo termine"},
    {21, 12, "<    -> cambia modo per il secondo termine"},
    {22, 12, "\\    -> seleziona campo verticale"},
    {23, 11, "tab   -> seleziona campo orizzontale"},
    {24, 10, "spazio -> seleziona campo a rotazione"},
};

void showPanel(const ProgramState& st, Framebuffer& fb) {
  fb.setViewport(7, 117, 463, 232);
  fb.clearViewport();
  fb.resetViewport();
  fb.rectOutline(8, 118, 462, 231, kFrameColour);
  fb.line(9, 175, 461, 175, kFrameColour);
  fb.line(9, 202, 461, 202, kFrameColour);
  if (st.langCode == "I")
    for (const auto& l : kSummaryItalian) fb.printText(l.row, l.col, l.text, kTextColour);
  else
    for (const auto& l : kSummaryEnglish) fb.printText(l.row, l.col, l.text, kTextColour);
}

// [SECTION] Keys

void setOperator(ProgramState& st, Platform& io, char op) {
  st.calcOp = std::string(1, op);
  calcShowOperator(st, io);
}

// One key of the open calculator; false once "$" has closed it. Keys are
// compared exactly; everything not listed (lower-case letters, extended
// keys) is ignored.
bool calculatorKey(ProgramState& st, Platform& io, const std::string& key) {
  if (key.size() != 1) return true;
  Framebuffer& fb = io.display();
  switch (key[0]) {
    case '$':
      st.entryColMax = kEntryLimitDefault;
      restoreChartStrips(st, fb);
      return false;
    case 'N':
      calcCopyToFirst(st, io);
      break;
    case 'D':
      calcCopyToSecond(st, io);
      break;
    case 'W':
      hardcopy(st, io);
      fb.resetViewport();  // the panel is drawn in screen coordinates
      break;
    case '>':
      calcToggleModeA(st, fb);
      calcEvaluate(st, io);
      break;
    case '<':
      calcToggleModeB(st, fb);
      calcEvaluate(st, io);
      break;
    case 'E':
    case 'L':
    case '+':
    case '-':
    case '*':
    case '/':
      setOperator(st, io, key[0]);
      break;
    case ' ':
      calcSelectNext(st, fb);
      break;
    case kTab:
      calcSelectHorizontal(st, fb);
      break;
    case '\\':
      calcSelectVertical(st, fb);
      break;
    case kEnter:
      calcEditField(st, io);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void calcSelectNext(ProgramState& st, Framebuffer& fb) { moveSelection(st, fb, (selected(st) + 1) % 4); }

void calcSelectHorizontal(ProgramState& st, Framebuffer& fb) { moveSelection(st, fb, selected(st) ^ 1); }

void calcSelectVertical(ProgramState& st, Framebuffer& fb) { moveSelection(st, fb, selected(st) ^ 2); }

void calcEditField(ProgramState& st, Platform& io) {
  const int field = selected(st);
  const FieldPlace& f = kFields[static_cast<std::size_t>(field)];
  st.entryRow = f.row;
  st.entryCol0 = f.entryCol;
  st.entryColMax = f.lastCol;
  // Blanks from entryCol0 - 1 to entryColMax + 3.
  io.display().printText(f.row, f.entryCol - 1,
                         std::string(static_cast<std::size_t>(f.lastCol - f.entryCol + 5), ' '), kTextColour);
  readNumber(st, io);
  // A number too large to hold is a failed calculation: the field keeps its
  // value and the result stays as it was.
  if (typedBeyondDoubleRange(st.entryText)) {
    calcFailed(st, io);
    return;
  }
  fieldValue(st, field) = st.entryValue;
  calcEvaluate(st, io);
}

void calcToggleModeA(ProgramState& st, Framebuffer& fb) { toggleMode(st.calcModeA, fb, kFirstRow); }

void calcToggleModeB(ProgramState& st, Framebuffer& fb) { toggleMode(st.calcModeB, fb, kSecondRow); }

void calcCopyToFirst(ProgramState& st, Platform& io) {
  copyResult(st, io, kFirstRow, st.calcA1, st.calcA2, st.calcModeA);
}

void calcCopyToSecond(ProgramState& st, Platform& io) {
  copyResult(st, io, kSecondRow, st.calcB1, st.calcB2, st.calcModeB);
}

void calcShowOperator(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  const std::string& op = st.calcOp;
  if (op == "+" || op == "-" || op == "*" || op == "/") fb.printText(11, 28, " " + op + " ", kTextColour);
  if (op == "E") fb.printText(11, 28, "EXP", kTextColour);
  if (op == "L") fb.printText(11, 28, "LN ", kTextColour);
  fb.printText(13, 29, "=", kTextColour);
  fb.printText(15, 29, "=", kTextColour);
  calcEvaluate(st, io);
}

void openCalculator(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  saveChartStrips(st, fb);
  showPanel(st, fb);
  showTerm(fb, kFirstRow, st.calcA1, st.calcA2, modeLetter(st.calcModeA));
  showTerm(fb, kSecondRow, st.calcB1, st.calcB2, modeLetter(st.calcModeB));
  // Field 0 is selected as a move on from field 3.
  st.calcField = 3;
  calcSelectNext(st, fb);
  calcShowOperator(st, io);
  while (calculatorKey(st, io, io.waitKey())) {}
}

}  // namespace vtr
