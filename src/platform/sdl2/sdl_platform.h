// The window backend: the shared framebuffer shown in a resizable SDL2
// window at 4:3 (nearest-neighbour scaling, full screen on F11 or Alt+Enter),
// keys from the window with the program's own repeat, the mouse in mickeys
// of one screen pixel, the beep as a short tone, printer jobs collected in
// memory and delivered to the configured destination. The picture is
// presented from the keyboard polls and pauses, when it changed, at most
// once per display frame. With VTR_TIMING_LOG=FILE in the environment it
// writes timing lines to FILE (see TimingLog below).
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/sdl2/key_input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace vtr {

class SdlPlatform : public Platform {
 public:
  // Opens the window. Without a display it returns nullptr and says why in
  // `error`.
  static std::unique_ptr<SdlPlatform> open(std::string& error);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // --- Platform ---
  std::string pollKey() override;
  std::string waitKey() override;
  std::string pollKeyWhileRunning() override;
  void setKeyRepeat(int code) override;
  MouseMotion readMouseMotion() override;
  int readMouseButtons() override { return buttons_; }
  void printerText(std::string_view line) override;
  void printerByte(std::uint8_t b) override;
  void printerWrite(std::string_view bytes) override;
  PrinterJobResult endPrinterJob(const PrinterRoute& route) override;
  void beep() override;
  void pauseSeconds(int seconds) override;
  void pauseUntilInput(int seconds) override;
  double clockSeconds() override;
  bool takeCloseRequest() override;
  void present() override;

  // F12 writes the screen to a new screen-NNNN.png in `dir`; F12 is none of
  // the program's keys, so it changes nothing else. Without a directory F12
  // does nothing at all.
  void setScreenshotDirectory(std::string dir) { screenshotDir_ = std::move(dir); }

 private:
  SdlPlatform() = default;
  bool init(std::string& error);

  double now() const;
  // Handles the events already fetched from the window, then does the
  // timed work (repeats, the picture, the end of a beep).
  void takeQueuedEvents();
  void handleEvent(const SDL_Event& ev);
  void keyDown(const SDL_KeyboardEvent& key);
  void textInput(const char* utf8);
  void pushKey(std::string key, bool repeated);
  void timedWork();
  // Waits up to `maxSeconds` for a window event, less if timed work falls due.
  void waitForEvent(double maxSeconds);
  void render();
  void toggleFullScreen();
  void takeScreenshot();
  void closeAudioWhenDone();
  // The picture's rectangle in the window: the largest 4:3 area, centred.
  void pictureRect(int outW, int outH, int& x, int& y, int& w, int& h) const;
  // Hands the first waiting key to the program (the timing log follows it).
  std::string takeKey();

  // Timing log for measurements, times in seconds of CLOCK_MONOTONIC:
  //   first-present T        the first picture was presented
  //   present T              a picture was presented (every one)
  //   key XX [XX]            a key handed to the program, its bytes in hex
  //   key-to-present E P     a key pressed at E (the key event's timestamp)
  //                          was handed to the program, the program then
  //                          asked for input with none waiting (its deferred
  //                          redraw follows), and the first picture that
  //                          differs from the one at that moment was
  //                          presented at P
  struct TimingLog {
    std::FILE* file = nullptr;
    double lastKeyEvent = -1;  // the last key press not yet handed out
    double handed = -1;        // the key handed to the program, not yet idle
    double awaiting = -1;      // the key whose result is still to be presented
    std::uint64_t idleVersion = 0;
  };
  void logKeyEvent(std::uint32_t eventTicks);
  void logIdle();
  void logPresent();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool videoInit_ = false;
  int xFd_ = -1;  // X connection to sleep on, -1 when not on X11
  double lastPump_ = 0;
  std::uint64_t clockStart_ = 0;
  double clockFrequency_ = 1;

  // picture
  std::uint64_t shownVersion_ = 0;
  bool shownOnce_ = false;
  bool redrawWanted_ = true;  // the window needs painting even if the picture did not change
  double lastPresent_ = -1;
  double frameSeconds_ = 1.0 / 60;
  double nextRunService_ = 0;  // when a long run next takes in input and shows the picture
  bool keyTakenByPoll_ = false;  // the last keyboard poll handed out a key
  bool holdPicture_ = false;     // no picture now: the program's deferred redraw is due

  // keyboard
  std::deque<std::string> keys_;
  KeyRepeater repeater_;
  bool dropText_ = false;    // the next text event belongs to a dropped system repeat
  bool expectText_ = false;  // the next text event is the product of the key just pressed
  bool textRepeated_ = false;
  bool fkeyPressed_ = false;  // a function key was pressed in the events being taken
  bool closeRequested_ = false;

  // mouse: motion in 1/65536 of a screen pixel, not yet read
  std::int64_t mouseFracX_ = 0, mouseFracY_ = 0;
  int buttons_ = 0;

  // sound
  std::uint32_t audioDevice_ = 0;
  bool audioFailed_ = false;
  double beepEnd_ = 0;

  // printer: the job being produced
  PrinterSink printer_;

  // screenshots (F12)
  std::string screenshotDir_;

  TimingLog timing_;
};

}  // namespace vtr
