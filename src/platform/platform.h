// The one interface between the program and its surroundings: display,
// keyboard, function-key events, mouse, printer, sound and time. The window
// backend (platform/sdl2) and the headless backend (platform/headless) fill
// it; the program knows nothing else of them.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/framebuffer.h"
#include "platform/printer_sink.h"

namespace vtr {

// waitForInput without a time limit.
inline constexpr double kNoTimeLimit = std::numeric_limits<double>::infinity();
// A loop that counts its polls (the blink of the entry field) takes a wait
// of t seconds as t / kSecondsPerWaitedPoll empty polls: the time an empty
// poll of the window program once slept.
inline constexpr double kSecondsPerWaitedPoll = 0.002;

struct MouseMotion {
  int dx = 0;  // horizontal mickeys since the last read
  int dy = 0;  // vertical mickeys since the last read, positive downwards
};

class Platform {
 public:
  virtual ~Platform() = default;

  Framebuffer& display() { return fb_; }
  const Framebuffer& display() const { return fb_; }

  // --- keyboard ---
  // One poll without waiting: "" (no key), one character, or NUL followed by
  // the scan code of an extended key (arrows 72 80 77 75). It never sleeps
  // and never shows the picture: a polling loop that finds nothing to do
  // calls waitForInput. Function keys never arrive here: they only set
  // their mark.
  virtual std::string pollKey() = 0;
  // Waits for one key (function keys only mark, as above), showing the
  // picture first.
  virtual std::string waitKey() = 0;
  // The caller has nothing to do until input arrives or `seconds` have
  // passed (kNoTimeLimit: no limit). A backend that can block shows the
  // picture if it changed and sleeps until a key (a held key's repeat
  // too), a function-key press, mouse input or a close request arrives, or
  // the time is up; it returns at once while a key is waiting. Returns the
  // seconds it waited. The headless backend returns 0 at once: its polls
  // go on one by one, as a key script counts them.
  virtual double waitForInput(double /*seconds*/) { return 0; }
  // The poll of a long run (automatic tuning, MonteCarlo trials, sweep
  // steps) between two of its steps: like pollKey, but a window backend
  // also takes in its input and shows the picture here, at most once per
  // display frame and never so often that showing costs more than a tenth
  // of the run's time.
  virtual std::string pollKeyWhileRunning() { return pollKey(); }
  // Keyboard repeat code 0..31 (0 fastest); 32 leaves the keyboard alone.
  virtual void setKeyRepeat(int code) = 0;

  // --- function keys F1..F10 as events ---
  // A press sets the key's pending mark (one mark per key) while the keys
  // are enabled; the program services and clears the marks.
  void enableFunctionKeys(bool on) { fkeysEnabled_ = on; }
  void markFunctionKey(int n) {  // n = 1..10
    if (fkeysEnabled_ && n >= 1 && n <= 10) fkeyMarks_ |= static_cast<std::uint16_t>(1u << (n - 1));
  }
  bool functionKeyMarked(int n) const { return n >= 1 && n <= 10 && (fkeyMarks_ >> (n - 1)) & 1u; }
  void clearFunctionKeyMark(int n) {
    if (n >= 1 && n <= 10) fkeyMarks_ &= static_cast<std::uint16_t>(~(1u << (n - 1)));
  }
  std::uint16_t functionKeyMarks() const { return fkeyMarks_; }

  // --- mouse (no mouse: no motion, no buttons) ---
  virtual MouseMotion readMouseMotion() = 0;
  virtual int readMouseButtons() = 0;  // bit 0 left, bit 1 right

  // --- printer ---
  // Starts a whole job (listing and picture) on its way to the route's
  // destination (platform/printer_sink.h); the caller advances it until it
  // has finished and then hands its result to printerJobEnded.
  virtual PrinterJob startPrinterJob(std::string bytes, const PrinterRoute& route) {
    return PrinterJob(route, std::move(bytes));
  }
  // What became of a job that was started (the web page offers a numbered
  // job file for download).
  virtual void printerJobEnded(const PrinterJobResult& /*result*/) {}

  // --- sound and time ---
  virtual void beep() = 0;
  virtual void pauseSeconds(int seconds) = 0;
  // The pause that shows a single-key answer: like pauseSeconds, but it ends
  // as soon as a key is waiting or a function key is marked. The key stays
  // where it is, for whoever reads next.
  virtual void pauseUntilInput(int seconds) { pauseSeconds(seconds); }
  // Monotonic seconds since start (virtual time when headless).
  virtual double clockSeconds() = 0;

  // A request to close the window: the main loop treats it as "q".
  virtual bool takeCloseRequest() { return false; }
  // A net file to open, asked for outside the program (a click in the
  // browser page's file list): its path, or "" for none. The main loop
  // opens it as ctrl-R would, without the prompt.
  virtual std::string takeOpenRequest() { return {}; }

  // Shows the picture if it changed (at most once per display frame; a
  // change held back by that limit is shown by the next wait). The program
  // decides when: the main loop once a pass has left nothing for the next
  // one, and every wait.
  virtual void present() {}

 private:
  Framebuffer fb_;
  std::uint16_t fkeyMarks_ = 0;
  bool fkeysEnabled_ = false;
};

}  // namespace vtr
