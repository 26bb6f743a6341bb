// The automatic tuning.
//
// Goal after a full evaluation, with the target t the cursor point:
//   J = (Re outGamma - t_re)^2 + (Im outGamma - t_im)^2 + qPenalty
// Schedule, a = tuneStep/10000:
//   passes 1..5: the step in force, qWeight 1/7 in sweeps 1..14
//   pass 6:      step 10,           qWeight 1/3000 in sweeps 1..14
//   pass 7:      step 10,           qWeight 1/7 in sweeps 1..14
//   sweeps 15..30, and every sweep with at most two free elements: qWeight 0
#include "editing/auto_tune.h"

#include <string>

#include "chart/chart_frame.h"
#include "core/error_policy.h"
#include "editing/cursor_point.h"
#include "editing/key_tuning.h"
#include "editing/number_field.h"
#include "network/network_evaluation.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

constexpr int kPasses = 7;
constexpr int kSweeps = 30;
constexpr int kFirstUnweightedSweep = 15;
constexpr int kFineStep = 10;  // step of passes 6 and 7
constexpr int kFinePass = 6;
constexpr char kEsc = 27;

// The search's working values; J keeps its last value when a goal cannot be
// formed (the error policy).
struct Search {
  ProgramState& st;
  Platform& io;
  double j = 0;

  double goal() {
    evaluateNetwork(st, io.display());
    const double dr = st.outGamma.re - st.gammaRe;
    const double di = st.outGamma.im - st.gammaIm;
    assignIfFinite(j, dr * dr + di * di + st.qPenalty);
    return j;
  }

  // One trial on element k: a step up is kept if it lowers the goal; else
  // two steps down, and one back up if that is worse than before (a tie
  // keeps the step down).
  void trial(int k) {
    const double j0 = goal();
    tuneUp(st, io, k);
    const double j1 = goal();
    if (j0 <= j1) {
      tuneDown(st, io, k);
      tuneDown(st, io, k);
      const double j2 = goal();
      if (j2 > j0) tuneUp(st, io, k);
    }
  }

  // One sweep over elements 1..8; the loop ends where the chain has ended
  // (from element 3 on; a missing element 2 is tried and changes nothing).
  void sweep() {
    for (int k = 1; k <= 8; ++k) {
      if (st.noAutoFlag[static_cast<std::size_t>(k)] == 1) continue;
      if (k >= 3 && st.elemCount == k - 1) break;
      trial(k);
    }
  }
};

}  // namespace

void autoTune(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  showCursorPoint(st, fb);
  savePromptArea(st, fb);
  clearPrompt(st, fb);
  fb.printText(24, 60, st.messages.msgEscQuit, 15);
  printPromptLine(fb, kPromptEntryRow, std::string(19, ' '), 15);
  printPromptLine(fb, kPromptTitleRow, st.messages.msgAutotuning, 15);
  st.ptsPerArcNew = 1;  // one point (the node) per element while it runs

  Search search{st, io};
  bool stopped = false;
  for (int pass = 1; pass <= kPasses && !stopped; ++pass) {
    st.qWeight = 1.0 / 7;
    if (pass == kFinePass) {
      st.tuneStep = kFineStep;
      st.qWeight = 1.0 / 3000;
    }
    for (int s = 1; s <= kSweeps; ++s) {
      if (s == kFirstUnweightedSweep) st.qWeight = 0;
      if (st.elemCount - st.noAutoCount <= 2) st.qWeight = 0;
      st.fullEvalFlag = 1;
      search.sweep();
      st.fullEvalFlag = 0;
      const std::string key = io.pollKeyWhileRunning();
      if (key.size() == 1 && key[0] == kEsc) {
        stopped = true;
        break;
      }
    }
  }

  st.fullEvalFlag = 0;
  st.evalFrom = 1;
  // The trials drew every element with one point. The main loop redraws
  // the whole path with the user's points per arc even when no stroke
  // changed a value (every element excluded, or none left to tune), which
  // is the only thing that would have asked for it.
  st.evalTo = st.elemCount;
  st.reevalPending = 1;
  st.ptsPerArcNew = st.ptsPerArcSet;
  st.tuneStep = st.tuneStepSaved;
  fb.printText(24, 60, std::string(19, ' '), 15);
  // The prompt area goes back whatever promptSaved says.
  fb.resetViewport();
  fb.putRect(kPromptX0, kPromptY0, st.statusSave);
  setChartViewport(fb);
}

}  // namespace vtr
