// The browser backend: the shared framebuffer drawn on the page's canvas
// (only the rectangle that changed since the last picture is sent),
// keys, mouse motion and buttons from the page, the beep through Web Audio,
// every print job a numbered job file in the data directory (the page's
// file list). It runs under Asyncify: wherever the program waits (a wait
// for input or for a key, a pause) the module gives the processor back to
// the browser until the next input event or the wait's time, so an idle
// page costs next to nothing and the page stays responsive; a poll never
// sleeps.
//
// The page side is web/page_program.js (the object Module.vtrPage); this
// class only pulls from it and pushes to it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace vtr {

// One input event as the page packs it: kind in bits 24..27, the "repeated"
// flag in bit 23 (a repeat of a held key, not a fresh press), the value in
// bits 0..22.
enum class WebEventKind : int {
  None = 0,
  Character = 1,  // a typed character: value = Unicode code point
  Control = 2,    // a key with its own byte: value = the byte (Enter 13, ctrl-S 19, ...)
  Extended = 3,   // an extended key: value = its scan code (arrows 72 80 77 75, ...)
  Function = 4,   // F1..F10: value = 1..10
};

struct WebEvent {
  WebEventKind kind = WebEventKind::None;
  int value = 0;
  bool repeated = false;
};

WebEvent unpackWebEvent(int packed);

class WebPlatform : public Platform {
 public:
  WebPlatform();

  // --- Platform ---
  std::string pollKey() override;
  std::string waitKey() override;
  double waitForInput(double seconds) override;
  // Between the steps of a long run: the browser gets the processor for a
  // moment (input, the picture) once per display frame, not at every step.
  std::string pollKeyWhileRunning() override;
  void setKeyRepeat(int code) override;
  MouseMotion readMouseMotion() override;
  int readMouseButtons() override;
  // A click on a net file in the page's file list.
  std::string takeOpenRequest() override;
  // In the browser every job is a numbered job file in the data directory,
  // whatever destination is configured: there is no device or command. The
  // page stores it and chooses its number against the files of every tab.
  PrinterJob startPrinterJob(std::string bytes, const PrinterRoute& route) override;
  // A numbered job file is offered for download.
  void printerJobEnded(const PrinterJobResult& result) override;
  void beep() override;
  void pauseSeconds(int seconds) override;
  void pauseUntilInput(int seconds) override;
  double clockSeconds() override;
  void present() override;

  // Takes the page's waiting input events into the key buffer and the
  // function-key marks (what a poll does before it looks at the buffer),
  // up to and including the first function-key press.
  void takePageEvents();
  // The key for one page event ("" for none, e.g. a character the code page
  // lacks); function keys set their mark and give "".
  std::string keyOfEvent(const WebEvent& ev);
  // Whether the program waits at its chart, where keys are commands: the
  // main loop has looked for a file to open or waited without a time limit
  // since the last wait for a key of a prompt or the last step of a long run.
  bool atChart() const { return atChart_; }

 private:
  // How a sleep ends (the page's sleep modes, web/page_program.js).
  enum class SleepUntil { FrameOrEvent = 0, Event = 1, Time = 2, EventOrTime = 3, Turn = 4 };
  // Shows the picture, then sleeps.
  void yieldToPage(SleepUntil until, double ms = 0);
  std::string takeKey();
  void draw();
  void pushKey(std::string key, bool repeated);

  std::deque<std::string> keys_;
  std::vector<std::uint8_t> rgba_;  // 640 x 350 RGBA, handed to the canvas
  // The attributes and palette of the picture last shown, to find what changed.
  std::vector<std::uint8_t> shownAttributes_;
  std::array<std::uint8_t, 16> shownPalette_{};
  std::uint64_t shownVersion_ = 0;
  bool shownOnce_ = false;
  double lastPresent_ = -1;
  double clockStart_ = 0;
  double nextRunYield_ = 0;  // when a long run next gives the browser a turn
  bool atChart_ = false;
};

}  // namespace vtr
