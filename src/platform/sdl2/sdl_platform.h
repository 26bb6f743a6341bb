// The window backend: the shared framebuffer shown in a resizable SDL2
// window at 4:3 (nearest-neighbour scaling, full screen on F11 or Alt+Enter),
// keys from the window with the program's own repeat, the mouse in mickeys
// of one screen pixel, the beep as a short tone, printer jobs collected in
// memory and delivered to the configured destination. The picture is
// presented when the program asks and in every wait, when it changed, at
// most once per display frame. A wait sleeps on the window system's
// connection until input comes or the next timed work falls due (a held
// key's repeat, a picture held back by the frame limit, the end of a beep),
// so an idle program wakes only now and then. With VTR_TIMING_LOG=FILE in
// the environment it writes timing lines to FILE (see TimingLog below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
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
  double waitForInput(double seconds) override;
  std::string pollKeyWhileRunning() override;
  void setKeyRepeat(int code) override;
  MouseMotion readMouseMotion() override;
  // A click placed the cursor (see setCursorSource): the left button reads
  // as held once more, with the click's motion, then as released.
  int readMouseButtons() override;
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
  // Where the program's cursor is, in screen pixels (none before the
  // chart): with it, a left click on the chart without motion while the
  // button is down moves the cursor to the pixel under the pointer, as the
  // drag from the cursor there would (the drag itself stays relative).
  struct ScreenPixel {
    int x = 0, y = 0;
  };
  void setCursorSource(std::function<std::optional<ScreenPixel>()> source) {
    cursorSource_ = std::move(source);
  }

 private:
  SdlPlatform() = default;
  bool init(std::string& error);

  double now() const;
  // Handles the events already fetched from the window, then does the
  // timed work (repeats, the end of a beep).
  void takeQueuedEvents();
  // Has SDL fetch the window's events into its queue.
  void fetchEvents();
  void noteFetch();  // after any fetch: the time, and the settling fetches done
  void handleEvent(const SDL_Event& ev);
  void keyDown(const SDL_KeyboardEvent& key);
  void textInput(const char* utf8);
  void pushKey(std::string key, bool repeated);
  void timedWork();

  // How a wait ends before its time is up.
  enum class WaitEnd {
    Time,       // only at its time
    Key,        // a key is waiting
    KeyOrMark,  // a key is waiting or a function key is marked
    Input,      // any input came (or a key is waiting)
  };
  // Waits until `until` (now() seconds; kNoTimeLimit for none) or the end
  // `end` names, taking in events, doing the timed work and showing the
  // picture as they fall due.
  void waitUntil(double until, WaitEnd end);
  bool waitEnded(WaitEnd end) const;
  // Sleeps up to `seconds` for window events, then takes them in.
  void sleepForEvents(double seconds);
  // When the next timed work falls due, from `t` on (at most the longest
  // sleep later).
  double nextTimedWork(double t) const;
  bool pictureOwed() const;  // the picture changed, or the window needs painting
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

  // waiting
  bool inputArrived_ = false;      // input came since the current wait began
  double lastInputEvent_ = -1e9;   // when the last input event was taken in
  std::size_t settleFetches_ = 0;  // fetches done of those that follow input (kSettleSeconds)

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
  std::function<std::optional<ScreenPixel>()> cursorSource_;
  bool leftMoved_ = false;         // motion since the left button went down
  bool releaseAfterRead_ = false;  // a placing click: the left button goes up after the next read
  // The motion of a left click that did not move: the cursor to the pixel
  // under the window point (x, y), when it is on the chart.
  void placeCursor(int x, int y);

  // sound
  std::uint32_t audioDevice_ = 0;
  bool audioFailed_ = false;
  double beepEnd_ = 0;

  // printer: the job being produced

  // screenshots (F12)
  std::string screenshotDir_;

  TimingLog timing_;
};

}  // namespace vtr
