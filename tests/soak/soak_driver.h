// The random-key soak of the whole headless program. One seed gives one
// stream of keys, function keys, mouse drags, right clicks, idle polls and
// absurd typed values, fed poll by poll through the headless backend's
// queue. After the passes of the main loop the driver checks the program
// state and the screen; now and then, in a quiet moment, it runs a view or
// prompt that must give the screen back exactly and compares the whole
// screen with the one before. A step (start-up, new network or one pass)
// that keeps polling past its budget is sent the keys that leave every
// modal command (Esc, Enter, "$", a value), and fails as hung if it still
// does not return. A failure names the seed and the key index and leaves a
// key script that replays the run since the program last started.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "state/program_state.h"

namespace vtr::soak {

struct Options {
  unsigned seed = 1;
  long keys = 10000;          // keys (stream items) for this seed
  std::string dir;            // folder of this seed's run: vtr.cfg, data files, replay script
  std::string picture;        // grid picture copied beside vtr.cfg ("" = none: the layers stay empty)
  int screenCheckEvery = 64;  // key passes between two whole-screen checks
  int checkedPerMille = 30;   // quiet passes (per 1000) that run a checked command instead
  int saveLoadPerMille = 4;   // quiet passes (per 1000) that save, load and compare instead
  int undoRedoPerMille = 8;   // quiet passes (per 1000) with a step to undo that undo and redo it
  long leavePolls = 30000;    // polls of one step after which the leaving keys are sent
  long hungPolls = 60000;     // polls of one step after which it counts as hung
  int watchdogSeconds = 120;  // wall time without a poll that counts as a hang
};

struct Figures {
  long keys = 0;           // stream items sent
  long passes = 0;         // main-loop passes
  long polls = 0;          // keyboard polls
  long programStarts = 0;  // start-ups (a confirmed "q" starts the program again)
  long newNetworks = 0;
  long checkedCommands = 0;  // screen-identity checks made
  long saveLoadChecks = 0;   // ctrl-S, ctrl-R of that file: the file against the loaded state
  long undoRedoChecks = 0;   // ctrl-Z, ctrl-Y: the design and the chart against those before
  long leavingSent = 0;      // steps that needed the leaving keys
  long stateChecks = 0;
  long screenChecks = 0;
};

struct Outcome {
  Figures figures;
  std::string failure;       // empty: every check held
  std::string replayScript;  // on failure: key script of the run since the last start
};

// Runs one seed. Creates opts.dir (and a data folder inside it).
Outcome runSoak(const Options& opts);

// --- the checks, one text per broken invariant ("" when all hold) ---

// Counters, indices and tables within their bounds; no NaN or infinity in
// any number of the state. Every counted element row holds an element kind,
// except that with `emptyRowsCounted` a row may say "no element" (0): a net
// file may count rows it never fills, and the program draws and evaluates
// such a row as nothing.
std::string stateFault(ProgramState& st, bool emptyRowsCounted = false);

// The display itself: attribute values 0..15, palette entries 0..63, the
// chart viewport in force, the bottom line in place. (The chart frame is
// not checked: traces of points outside the unit circle are toggled where
// they fall, on the frame too, and go again when the trace is erased.)
std::string screenFault(const ProgramState& st, const Framebuffer& fb);

// "" when two net files hold the same fields, else the first line that
// differs. Numbers count as the same when they agree to their 16
// significant digits: a value written with 16 digits reads back as the
// double nearest that text, which now and then prints one unit lower in the
// last digit.
// Lines numbered in `ignored` (1-based) are not compared.
std::string netFileDiff(const std::string& saved, const std::string& again,
                        const std::vector<int>& ignored = {});

// Pixels and text cells of the whole screen.
struct Snapshot {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> cells;
};
Snapshot takeSnapshot(const Framebuffer& fb);
// "" when equal, else the count and bounding box of the changed pixels or cells.
std::string snapshotDiff(const Snapshot& before, const Snapshot& after);

// --- the feed ---

// Thrown from a poll when a step has polled past its budget.
struct StepHung : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Everything queued is also written down as key-script text.
class Recorder {
 public:
  void key(HeadlessPlatform& io, const std::string& k);
  void typed(HeadlessPlatform& io, const std::string& chars);  // each character one key
  void repeat(HeadlessPlatform& io, const std::string& k, int count);
  void fkey(HeadlessPlatform& io, int n);
  void mouse(HeadlessPlatform& io, int dx, int dy, int buttons);
  void idle(HeadlessPlatform& io, int polls);
  void note(const std::string& text) { script_ += text; }  // an item served outside the queue
  const std::string& script() const { return script_; }
  void clear() { script_.clear(); }

 private:
  std::string script_;
};

// The keys sent, in turn, to a step that polls past its leaving budget:
// together they end every modal command. Key i of the endless cycle.
const std::string& leavingKey(std::size_t i);

// Key-script spelling of one key.
std::string scriptSpelling(const std::string& key);

// The headless backend with a feed that refills its queue whenever a poll
// finds it empty, a poll budget per step, and a printer that only counts.
class SoakPlatform : public HeadlessPlatform {
 public:
  // refill(io, leaving): queue the next stream item, or return false for
  // an empty poll; `leaving` once the step has polled past its leaving budget.
  using Refill = std::function<bool(SoakPlatform& io, bool leaving)>;
  SoakPlatform(Refill refill, long leavePolls, long hungPolls)
      : refill_(std::move(refill)), leavePolls_(leavePolls), hungPolls_(hungPolls) {}

  // A new step: its poll count starts again.
  void beginStep() {
    stepPolls_ = 0;
    leaving_ = false;
  }
  long stepPolls() const { return stepPolls_; }
  bool leaving() const { return leaving_; }
  long printerByteCount() const { return printerCount_; }

  std::string pollKey() override;
  double clockSeconds() override { return HeadlessPlatform::clockSeconds() + extraSeconds_; }
  PrinterJob startPrinterJob(std::string bytes, const PrinterRoute&) override {
    printerCount_ += static_cast<long>(bytes.size());
    return PrinterJob::finishedWith({});
  }

 private:
  Refill refill_;
  long leavePolls_, hungPolls_;
  long stepPolls_ = 0;
  bool leaving_ = false;
  long printerCount_ = 0;
  double extraSeconds_ = 0;  // empty polls served without the queue
};

}  // namespace vtr::soak
