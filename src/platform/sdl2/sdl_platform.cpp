// The SDL2 window backend (see sdl_platform.h): opening, the clock, events
// and waiting, the key buffer and the mouse. The keys' translation is in
// sdl_keys.cpp, the picture in sdl_video.cpp, the beep in sdl_sound.cpp and
// the timing log in sdl_timing_log.cpp.
#include "platform/sdl2/sdl_platform.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/error_policy.h"
#include "platform/sdl2/x11_connection.h"

namespace vtr {

namespace {

constexpr std::int64_t kMouseUnit = 65536;  // motion is kept in 1/65536 pixel
constexpr std::int64_t kMouseLimit = 32767 * kMouseUnit;
// The chart's viewport on the screen, where a click places the cursor.
constexpr int kChartLeft = 1, kChartTop = 1, kChartRight = 470, kChartBottom = 348;
// A loop that polls without waiting still has SDL fetch the window's
// events this often.
constexpr double kPumpSeconds = 0.016;
// The longest sleep: SDL's event fetch also keeps the screen saver off
// (a nudge every 30 s), so it runs now and then even when nothing happens.
constexpr double kLongestSleepSeconds = 10;
constexpr int kLongestSleepMs = 10000;
// After input, SDL is asked for events again this long after the last
// event even when the window has sent nothing more: an input method's text
// comes on its own connection, and SDL hands on a focus change only some
// 200 ms after the window system reported it.
constexpr std::array<double, 2> kSettleSeconds = {0.016, 0.25};
// While a beep sounds its end is looked for this often.
constexpr double kBeepCheckSeconds = 0.05;

// Starts SDL's video with a driver that shows a window. The drivers that
// draw into memory only (offscreen, dummy) do not count as a display unless
// SDL_VIDEODRIVER names one of them; Wayland is tried only in a Wayland
// session, so that a missing compositor does not print its own complaint.
bool startVideo(std::string& error) {
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (chosen && *chosen) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  error.clear();
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    // The first driver's complaint says most (X11: no X server).
    if (error.empty()) error = SDL_GetError();
  }
  if (error.empty()) error = "no video driver";
  return false;
}

}  // namespace

// --- opening and closing ---

std::unique_ptr<SdlPlatform> SdlPlatform::open(std::string& error) {
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  if (!p->init(error)) return nullptr;
  return p;
}

bool SdlPlatform::init(std::string& error) {
  clockStart_ = SDL_GetPerformanceCounter();
  clockFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
  // Ctrl-C and termination signals end the program as usual.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (!startVideo(error)) return false;
  videoInit_ = true;

  // The window: 1.5 times 640 x 480 where the screen has room, else 640 x 480.
  int w = 960, h = 720;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < w || usable.h < h)) {
    w = 640;
    h = 480;
  }
  window_ =
      SDL_CreateWindow("VANTIRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    frameSeconds_ = 1.0 / mode.refresh_rate;

  // The picture is small and changes seldom: on X11, SDL's software
  // renderer on the window's own X framebuffer draws it in a millisecond or
  // two and needs no OpenGL, whose loading (a software OpenGL takes about a
  // tenth of a second) would hold back the first picture.
  const bool onX11 = SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  if (onX11) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                               kScreenHeight);
  if (!texture_) {
    error = SDL_GetError();
    return false;
  }
  SDL_StartTextInput();
  xFd_ = x11ConnectionFd(window_);
  if (const char* log = std::getenv("VTR_TIMING_LOG"); log && *log) {
    timing_.file = std::fopen(log, "w");
    if (!timing_.file) std::fprintf(stderr, "vtr: cannot write the timing log %s\n", log);
  }
  return true;
}

SdlPlatform::~SdlPlatform() {
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_Quit();
  if (timing_.file) std::fclose(timing_.file);
}

// --- time ---

double SdlPlatform::now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) / clockFrequency_;
}

double SdlPlatform::clockSeconds() { return now(); }

// --- events ---

void SdlPlatform::takeQueuedEvents() {
  SDL_Event ev;
  // A function-key press ends the batch: keys typed after it stay queued
  // until its command has had the chance to read them.
  fkeyPressed_ = false;
  while (!fkeyPressed_ && SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    handleEvent(ev);
  timedWork();
}

void SdlPlatform::fetchEvents() {
  SDL_PumpEvents();
  noteFetch();
}

void SdlPlatform::noteFetch() {
  lastPump_ = now();
  while (settleFetches_ < kSettleSeconds.size() &&
         lastPump_ >= lastInputEvent_ + kSettleSeconds[settleFetches_])
    ++settleFetches_;
}

void SdlPlatform::handleEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      inputArrived_ = true;
      lastInputEvent_ = now();
      settleFetches_ = 0;
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        inputArrived_ = true;
      break;
    default:
      break;
  }
  switch (ev.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          repeater_.cancel();
          buttons_ = 0;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          redrawWanted_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      keyDown(ev.key);
      break;
    case SDL_KEYUP:
      repeater_.release(ev.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT:
      textInput(ev.text.text);
      break;
    case SDL_MOUSEMOTION: {
      // Window pixels to screen pixels of the 640 x 350 picture.
      int ow = 0, oh = 0, px = 0, py = 0, pw = 0, ph = 0;
      SDL_GetWindowSize(window_, &ow, &oh);
      pictureRect(ow, oh, px, py, pw, ph);
      if (pw > 0 && ph > 0) {
        mouseFracX_ += static_cast<std::int64_t>(ev.motion.xrel) * kScreenWidth * kMouseUnit / pw;
        mouseFracY_ += static_cast<std::int64_t>(ev.motion.yrel) * kScreenHeight * kMouseUnit / ph;
        mouseFracX_ = std::clamp(mouseFracX_, -kMouseLimit, kMouseLimit);
        mouseFracY_ = std::clamp(mouseFracY_, -kMouseLimit, kMouseLimit);
      }
      if ((buttons_ & 1) != 0 && (ev.motion.xrel != 0 || ev.motion.yrel != 0)) leftMoved_ = true;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int bit = 0;
      if (ev.button.button == SDL_BUTTON_LEFT) bit = 1;
      if (ev.button.button == SDL_BUTTON_RIGHT) bit = 2;
      if (ev.type == SDL_MOUSEBUTTONDOWN) {
        buttons_ |= bit;
        if (bit == 1) {
          leftMoved_ = false;
          releaseAfterRead_ = false;
        }
      } else if (bit == 1 && !leftMoved_ && cursorSource_) {
        placeCursor(ev.button.x, ev.button.y);
        if (!releaseAfterRead_) buttons_ &= ~bit;
      } else {
        buttons_ &= ~bit;
      }
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::timedWork() {
  repeater_.emitDue(now(), [this](const std::string& text, int fkey) {
    inputArrived_ = true;
    if (fkey != 0) markFunctionKey(fkey);
    else pushKey(text, true);
  });
  closeAudioWhenDone();
}

bool SdlPlatform::pictureOwed() const {
  return redrawWanted_ || !shownOnce_ || display().version() != shownVersion_;
}

double SdlPlatform::nextTimedWork(double t) const {
  double due = t + kLongestSleepSeconds;
  if (repeater_.pending()) due = std::min(due, repeater_.nextDue());
  if (pictureOwed()) due = std::min(due, lastPresent_ + frameSeconds_);
  if (audioDevice_ != 0) due = std::min(due, std::max(beepEnd_, t + kBeepCheckSeconds));
  if (settleFetches_ < kSettleSeconds.size())
    due = std::min(due, lastInputEvent_ + kSettleSeconds[settleFetches_]);
  return due;
}

bool SdlPlatform::waitEnded(WaitEnd end) const {
  switch (end) {
    case WaitEnd::Time:
      return false;
    case WaitEnd::Key:
      return !keys_.empty();
    case WaitEnd::KeyOrMark:
      return !keys_.empty() || functionKeyMarks() != 0;
    case WaitEnd::Input:
      return inputArrived_ || !keys_.empty();
  }
  return true;
}

void SdlPlatform::waitUntil(double until, WaitEnd end) {
  inputArrived_ = false;
  takeQueuedEvents();
  for (;;) {
    present();
    if (waitEnded(end)) return;
    const double t = now();
    if (!(t < until)) return;
    sleepForEvents(std::min(until, nextTimedWork(t)) - t);
  }
}

void SdlPlatform::sleepForEvents(double seconds) {
  // Whole milliseconds, rounded up: a wait for the time of some polls or
  // for a blink's phase is not cut short.
  const double ms = std::ceil(seconds * 1000);
  const int waitMs = toWhole(ms, 0, kLongestSleepMs).value_or(ms > 0 ? kLongestSleepMs : 0);
  if (xFd_ >= 0) {
    // Sleep on the X connection, so that input wakes the sleep at once.
    // What Xlib has read already (while drawing) would not wake it: SDL
    // fetches that first (which also sends the drawing to the server).
    fetchEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
      pollfd p{xFd_, POLLIN, 0};
      if (::poll(&p, 1, waitMs) > 0) fetchEvents();
    }
  } else {
    // Other window systems: SDL's own wait (it fetches the events first and
    // returns at once when one is there).
    SDL_Event ev;
    fkeyPressed_ = false;
    const bool got = SDL_WaitEventTimeout(&ev, waitMs) == 1;
    noteFetch();
    if (got) handleEvent(ev);
    if (fkeyPressed_) {
      timedWork();  // the batch ends with that press
      return;
    }
  }
  takeQueuedEvents();
}

// --- keyboard ---

std::string SdlPlatform::takeKey() {
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  if (timing_.file) {
    std::fputs("key", timing_.file);
    for (unsigned char c : k) std::fprintf(timing_.file, " %02x", c);
    std::fputc('\n', timing_.file);
    std::fflush(timing_.file);
  }
  if (timing_.lastKeyEvent >= 0) {
    // A newer key: the picture awaited for an older one is no longer its.
    timing_.handed = timing_.lastKeyEvent;
    timing_.lastKeyEvent = -1;
    timing_.awaiting = -1;
  }
  return k;
}

std::string SdlPlatform::pollKey() {
  // No sleep and no picture here (the program's waits do both); a loop that
  // polls without waiting still gets the window's events now and then.
  if (now() - lastPump_ >= kPumpSeconds) fetchEvents();
  takeQueuedEvents();
  if (keys_.empty()) {
    logIdle();
    return {};
  }
  return takeKey();
}

std::string SdlPlatform::waitKey() {
  waitUntil(kNoTimeLimit, WaitEnd::Key);
  return takeKey();
}

double SdlPlatform::waitForInput(double seconds) {
  const double start = now();
  waitUntil(seconds > 0 ? start + seconds : start, WaitEnd::Input);
  return now() - start;
}

std::string SdlPlatform::pollKeyWhileRunning() {
  const double t = now();
  if (t >= nextRunService_) {
    // Events and picture once per display frame; a slow picture is shown
    // less often, so that this service stays under a tenth of the run.
    fetchEvents();
    takeQueuedEvents();  // and the timed work: key repeat, the beep's end
    present();
    const double after = now();
    const double spent = after - t;
    nextRunService_ = after + std::max(frameSeconds_ - spent, 9 * spent);
  }
  if (keys_.empty()) return {};
  return takeKey();
}

void SdlPlatform::setKeyRepeat(int code) { repeater_.setCode(code); }

bool SdlPlatform::takeCloseRequest() { return std::exchange(closeRequested_, false); }

// --- mouse ---

void SdlPlatform::placeCursor(int x, int y) {
  int ow = 0, oh = 0, px = 0, py = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ow, &oh);
  pictureRect(ow, oh, px, py, pw, ph);
  const std::optional<ScreenPixel> cursor = cursorSource_();
  if (pw <= 0 || ph <= 0 || !cursor || x < px || y < py) return;
  const int sx = static_cast<int>(static_cast<std::int64_t>(x - px) * kScreenWidth / pw);
  const int sy = static_cast<int>(static_cast<std::int64_t>(y - py) * kScreenHeight / ph);
  // The chart's pixels (its frame excluded), where the cursor can be.
  if (sx < kChartLeft || sx > kChartRight || sy < kChartTop || sy > kChartBottom) return;
  // From the cursor, less the motion not read yet, to the pixel.
  mouseFracX_ = static_cast<std::int64_t>(sx - cursor->x) * kMouseUnit + mouseFracX_ % kMouseUnit;
  mouseFracY_ = static_cast<std::int64_t>(sy - cursor->y) * kMouseUnit + mouseFracY_ % kMouseUnit;
  releaseAfterRead_ = mouseFracX_ / kMouseUnit != 0 || mouseFracY_ / kMouseUnit != 0;
}

int SdlPlatform::readMouseButtons() {
  const int b = buttons_;
  if (releaseAfterRead_) {
    buttons_ &= ~1;
    releaseAfterRead_ = false;
  }
  return b;
}

MouseMotion SdlPlatform::readMouseMotion() {
  // Whole pixels go out; the fraction stays for the next read.
  const std::int64_t dx = mouseFracX_ / kMouseUnit;
  const std::int64_t dy = mouseFracY_ / kMouseUnit;
  mouseFracX_ -= dx * kMouseUnit;
  mouseFracY_ -= dy * kMouseUnit;
  return MouseMotion{static_cast<int>(dx), static_cast<int>(dy)};
}

// --- time ---

void SdlPlatform::pauseSeconds(int seconds) {
  if (seconds <= 0) return;
  waitUntil(now() + seconds, WaitEnd::Time);
}

void SdlPlatform::pauseUntilInput(int seconds) {
  if (seconds <= 0) return;
  waitUntil(now() + seconds, WaitEnd::KeyOrMark);
}

}  // namespace vtr
