// The frequency sweep.
#include "analysis/frequency_sweep.h"

#include <string>

#include "analysis/marked_points.h"
#include "core/error_policy.h"
#include "editing/load_file.h"
#include "editing/number_field.h"
#include "editing/path_redraw.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

constexpr char kEsc = 27;
const std::string kBlanks19(19, ' ');

double ask(ProgramState& st, Platform& io, const std::string& message, const char* prompt) {
  Framebuffer& fb = io.display();
  printPrompt(fb, message, prompt, 15);
  st.entryRow = 23;
  st.entryCol0 = 62;
  readNumber(st, io);
  return st.entryValue;
}

void showMarkCount(ProgramState& st, Framebuffer& fb) { fb.printText(23, 67, countText(st.markCount), 15); }

}  // namespace

bool markCross(ProgramState& st, Platform& io) {
  static constexpr int kOffsets[12][2] = {{1, 0}, {2, 0}, {3, 0}, {-1, 0}, {-2, 0}, {-3, 0},
                                          {0, 1}, {0, 2}, {0, 3}, {0, -1}, {0, -2}, {0, -3}};
  Framebuffer& fb = io.display();
  const double x = st.markX, y = st.markY;
  for (const auto& d : kOffsets) {
    const double px = x + d[0], py = y + d[1];
    const int p = chartPixelAt(fb, px, py);
    if (p >= 9 && p <= 14) continue;  // a dot on black reads 10
    recordPoint(st, io, px, py);
    showMarkCount(st, fb);
    // A cross that fills the list ends there: no dot is drawn that the
    // list does not hold.
    if (st.markCount >= kMarkLimit) return true;
  }
  return false;
}

void runSweep(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  const Messages& m = st.messages;
  st.ptsPerArcNew = 1;
  const double keptF0 = st.f0Mhz;
  saveStatusBox(st, fb);
  clearPrompt(st, fb);
  const double start = ask(st, io, m.msgStartFreq, "f=");
  const double stop = ask(st, io, m.msgStopFreq, "f=");
  const double step = ask(st, io, m.msgFreqStep, "f=");
  double perMarker = ask(st, io, m.msgStepsPerMarker, "N=");
  if (perMarker <= 0) perMarker = 1;
  perMarker = roundHalfEven(perMarker);

  printPromptLine(fb, kPromptEntryRow, "     K=            ", 15);
  printPromptLine(fb, kPromptTitleRow, "      Sweep        ", 15);
  fb.printText(24, 60, m.msgEscQuit, 15);
  st.markCount = 0;
  toggleCursorPixel(st, fb);

  double counter = perMarker - 1;  // the first step gets a cross
  st.f0Mhz = start;
  while ((step >= 0 && st.f0Mhz <= stop) || (step < 0 && st.f0Mhz >= stop)) {
    counter = counter + 1;
    showOperatingValue(fb, 2, st.f0Mhz, " MHz");
    // At a running frequency of exactly 0 this asks for f0 and goes on from it.
    redrawPath(st, io);
    if (chartPixelAt(fb, st.markX, st.markY) >= 8) {
      recordMarkedPoint(st, io);
      showMarkCount(st, fb);
      if (st.markCount >= kMarkLimit) {
        showBufferFull(st, io);
        break;
      }
    }
    if (counter == perMarker) {
      counter = 0;
      // The end point may keep landing on the dots of earlier crosses and
      // never test the list itself: the cross tests it as well.
      if (markCross(st, io)) {
        showBufferFull(st, io);
        break;
      }
    }
    const std::string key = io.pollKeyWhileRunning();
    if (key.size() == 1 && key[0] == kEsc) break;
    assignIfFinite(st.f0Mhz, st.f0Mhz + step);
  }

  fb.printText(24, 60, kBlanks19, 15);
  toggleCursorPixel(st, fb);
  putBackStatusBox(st, fb);
  st.ptsPerArcNew = st.ptsPerArcSet;
  st.f0Mhz = keptF0;
  showOperatingValue(fb, 2, st.f0Mhz, " MHz");
  redrawPath(st, io);
  // The steps leave f0 alone; the f0 in force again is told about.
  noteF0OutsideData(st, fb);
}

}  // namespace vtr
