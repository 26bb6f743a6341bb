// The MonteCarlo tolerance simulation.
#include "analysis/monte_carlo.h"

#include <string>

#include "analysis/marked_points.h"
#include "core/error_policy.h"
#include "editing/number_field.h"
#include "network/network_evaluation.h"
#include "rf/tolerance_draw.h"
#include "state/design_mapping.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

constexpr char kEsc = 27;
constexpr char kPlusMinus = static_cast<char>(241);  // code page 437

// Nineteen blanks are the width of the prompt texts here, so printing them wipes what an earlier
// prompt left on the row.
const std::string kBlanks19(19, ' ');

// A prompt's message at row 22 and a blank row 23.
void promptHeader(Framebuffer& fb, const std::string& message) {
  printPromptLine(fb, kPromptTitleRow, message, 15);
  printPromptLine(fb, kPromptEntryRow, kBlanks19, 15);
}

// Hands readNumber its position through st.entryRow and st.entryCol0 and takes the result from
// st.entryValue, which the next read replaces.
double readAt(ProgramState& st, Platform& io, int col) {
  st.entryRow = 23;
  st.entryCol0 = col;
  readNumber(st, io);
  return st.entryValue;
}

// Steps 4 and 5: the six tolerances (percent) and the trial count.
Tolerances askTolerances(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  const Messages& m = st.messages;
  Tolerances tol;
  promptHeader(fb, m.msgTolZ);
  tol.z = readTolerance(st, io);
  promptHeader(fb, m.msgTolC);
  printPromptLine(fb, kPromptEntryRow, "%=", 15);
  // The two characters "%=" start at column 60, so the number goes to column 62, one left of where
  // readTolerance puts it after its three.
  tol.c = readAt(st, io, 62);  // any value
  promptHeader(fb, m.msgTolL);
  tol.l = readTolerance(st, io);
  promptHeader(fb, m.msgTolTLength);
  tol.tlen = readTolerance(st, io);
  promptHeader(fb, m.msgTolTImpedance);
  tol.tz = readTolerance(st, io);
  promptHeader(fb, m.msgTolN);
  tol.n = readTolerance(st, io);
  return tol;
}

// Out-of-range counts are clamped with a beep rather than asked again: -5 becomes 0, which runs no
// trial, and 120000 becomes kMaxTrials.
double askTrialCount(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  promptHeader(fb, "    MonteCarlo     ");
  printPromptLine(fb, kPromptEntryRow, "N=", 15);
  fb.printText(24, 60, st.messages.msgEscQuit, 15);
  double count = readAt(st, io, 62);
  if (count < 0) {
    io.beep();
    count = 0;
  }
  if (count > kMaxTrials) {
    io.beep();
    count = kMaxTrials;
  }
  return count;
}

// Columns 0..2 of rows 1..count.
template <class To, class From>
void copyColumns0To2(To& to, const From& from, int count) {
  for (int k = 1; k <= count; ++k)
    for (std::size_t c = 0; c < 3; ++c)
      to[static_cast<std::size_t>(k)][c] = from[static_cast<std::size_t>(k)][c];
}

void evaluateWhole(ProgramState& st, Framebuffer& fb) {
  st.evalFrom = 1;
  st.evalTo = st.elemCount;
  evaluateNetwork(st, fb);
}

}  // namespace

// The prompt is printed anew on each pass because its 16 trailing blanks wipe the rejected number.
double readTolerance(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  for (;;) {
    printPromptLine(fb, kPromptEntryRow, std::string(1, kPlusMinus) + "%=" + std::string(16, ' '), 15);
    const double v = readAt(st, io, 63);
    if (v >= 0 && v <= 100) return v;
    io.beep();
  }
}

void runMonteCarlo(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  // A count that toWhole does not accept becomes 0, so the save and the restore below both copy no
  // rows.
  const int elements = toWhole(st.elemCount, 0, 8).value_or(0);
  st.ptsPerArcNew = 1;
  // Saved before the first draw, since the trials overwrite these values in st.
  copyColumns0To2(st.mcSaveData, st.elemData, elements);
  copyColumns0To2(st.mcSaveAux, st.elemAux, elements);
  saveStatusBox(st, fb);
  clearPrompt(st, fb);
  const Tolerances tol = askTolerances(st, io);
  const double trials = askTrialCount(st, io);

  printPromptLine(fb, kPromptEntryRow, "N=       K=        ", 15);
  st.markCount = 0;
  toggleCursorPixel(st, fb);
  // Every trial draws from the nominal network kept here.
  const NetworkFields nominal = st;
  for (double trial = 1; trial <= trials; ++trial) {
    fb.printText(23, 62, countText(trial), 15);
    // K shows the number the next marked point will get, one more than the points kept so far.
    fb.printText(23, 71, countText(st.markCount + 1), 15);
    // Drawing from nominal keeps deviations from adding up over the trials. With a 10 percent
    // tolerance, a value of 50 and a draw of 0.75 give (2*0.25*0.1 + 1)*50 = 52.5.
    drawToleranceCopy(st, nominal, tol, st.randomState);
    evaluateWhole(st, fb);
    // The evaluation has just inverted the end pixel: black reads 15 and is
    // dotted, an earlier dot (10) reads 5 and is not dotted again.
    if (chartPixelAt(fb, st.markX, st.markY) >= 8) {
      recordMarkedPoint(st, io);
      if (st.markCount == kMarkLimit) {
        showBufferFull(st, io);
        break;
      }
    }
    // Polled after the evaluation, so Esc lets the current trial finish. The length test passes
    // over extended keys, which have two characters.
    const std::string key = io.pollKeyWhileRunning();
    if (key.size() == 1 && key[0] == kEsc) break;
  }

  fb.printText(24, 60, kBlanks19, 15);
  toggleCursorPixel(st, fb);
  putBackStatusBox(st, fb);
  st.ptsPerArcNew = st.ptsPerArcSet;
  // The nominal values must be back before the last evaluation, which then computes the network
  // from them and not from the last trial's copy.
  copyColumns0To2(st.elemData, st.mcSaveData, elements);
  copyColumns0To2(st.elemAux, st.mcSaveAux, elements);
  evaluateWhole(st, fb);
}

}  // namespace vtr
