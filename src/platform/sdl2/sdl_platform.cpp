// The SDL2 window backend (see sdl_platform.h).
#include "platform/sdl2/sdl_platform.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/error_policy.h"
#include "platform/png/png_writer.h"
#include "platform/sdl2/x11_connection.h"

namespace vtr {

namespace {

constexpr int kPictureAspectW = 4;  // the 640 x 350 picture is shown at 4:3
constexpr int kPictureAspectH = 3;
// Keys a repeat may leave waiting, as the keyboard buffer holds: a held key
// never runs far ahead of the program.
constexpr std::size_t kRepeatBufferLimit = 15;
constexpr std::size_t kKeyBufferLimit = 256;
constexpr std::int64_t kMouseUnit = 65536;  // motion is kept in 1/65536 pixel
constexpr std::int64_t kMouseLimit = 32767 * kMouseUnit;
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

// The beep: a short tone with soft edges.
constexpr int kBeepRate = 22050;
constexpr double kBeepHz = 800;
constexpr double kBeepSeconds = 0.2;

// The key an extended key gives: NUL and the keyboard's scan code.
std::string extendedKey(char scan) { return std::string{'\0', scan}; }

// The key text of a key that types no character of its own (control keys,
// cursor keys); "" for keys whose character comes as text.
std::string directKey(SDL_Keycode sym, Uint16 mod) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "\r";
    case SDLK_BACKSPACE: return "\b";
    case SDLK_TAB: return "\t";
    case SDLK_ESCAPE: return "\x1b";
    case SDLK_UP: return extendedKey(72);
    case SDLK_DOWN: return extendedKey(80);
    case SDLK_RIGHT: return extendedKey(77);
    case SDLK_LEFT: return extendedKey(75);
    case SDLK_HOME: return extendedKey(71);
    case SDLK_END: return extendedKey(79);
    case SDLK_PAGEUP: return extendedKey(73);
    case SDLK_PAGEDOWN: return extendedKey(81);
    case SDLK_INSERT: return extendedKey(82);
    case SDLK_DELETE: return extendedKey(83);
    default: break;
  }
  // The keypad without Num Lock: its cursor keys, as the keyboard sends them.
  if (!(mod & KMOD_NUM)) {
    switch (sym) {
      case SDLK_KP_8: return extendedKey(72);
      case SDLK_KP_2: return extendedKey(80);
      case SDLK_KP_6: return extendedKey(77);
      case SDLK_KP_4: return extendedKey(75);
      case SDLK_KP_7: return extendedKey(71);
      case SDLK_KP_1: return extendedKey(79);
      case SDLK_KP_9: return extendedKey(73);
      case SDLK_KP_3: return extendedKey(81);
      case SDLK_KP_0: return extendedKey(82);
      case SDLK_KP_PERIOD: return extendedKey(83);
      default: break;
    }
  }
  // Ctrl + letter: the control character 1..26 (ctrl-P 16, ctrl-R 18, ctrl-S 19).
  if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z)
    return std::string(1, static_cast<char>(sym - SDLK_a + 1));
  return {};
}

int functionKeyNumber(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F1: return 1;
    case SDLK_F2: return 2;
    case SDLK_F3: return 3;
    case SDLK_F4: return 4;
    case SDLK_F5: return 5;
    case SDLK_F6: return 6;
    case SDLK_F7: return 7;
    case SDLK_F8: return 8;
    case SDLK_F9: return 9;
    case SDLK_F10: return 10;
    default: return 0;
  }
}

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

// True when the machine has a sound card device node (ALSA and sndio
// complain on the terminal when asked to open a card that is not there).
bool hasSoundCard() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
    if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
}

// Opens an audio output for the beep, trying the drivers that play sound
// (never the file writer or the silent one) unless SDL_AUDIODRIVER chose.
// Returns 0 when none opens.
SDL_AudioDeviceID openAudio(const SDL_AudioSpec& want) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  if (chosen && *chosen) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  const bool card = hasSoundCard();
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string name = SDL_GetAudioDriver(i);
    if (name == "disk" || name == "dummy") continue;
    if (!card && (name == "alsa" || name == "sndio" || name == "dsp")) continue;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
    if (const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0)) return dev;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return 0;
}

// CLOCK_MONOTONIC in seconds: the clock a measuring tool outside the
// program reads too.
double monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool isWindowKey(SDL_Keycode sym, Uint16 mod) {
  return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT));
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
  window_ = SDL_CreateWindow("VANTIRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE);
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
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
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
  while (settleFetches_ < kSettleSeconds.size() && lastPump_ >= lastInputEvent_ + kSettleSeconds[settleFetches_])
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
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int bit = 0;
      if (ev.button.button == SDL_BUTTON_LEFT) bit = 1;
      if (ev.button.button == SDL_BUTTON_RIGHT) bit = 2;
      if (ev.type == SDL_MOUSEBUTTONDOWN)
        buttons_ |= bit;
      else
        buttons_ &= ~bit;
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::keyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  const bool repeated = key.repeat != 0;
  if (sym == SDLK_F12) {
    // Before anything else: a held key keeps repeating, no text is expected.
    if (!repeated) takeScreenshot();
    return;
  }
  dropText_ = false;
  expectText_ = false;
  textRepeated_ = false;
  if (isWindowKey(sym, mod)) {
    if (!repeated) toggleFullScreen();
    repeater_.cancel();
    return;
  }
  const int fkey = functionKeyNumber(sym);
  std::string text = directKey(sym, mod);
  if (repeated) {
    if (repeater_.active()) {
      dropText_ = true;  // the program's own repeat replaces the system's
      return;
    }
    textRepeated_ = true;
  } else {
    repeater_.press(key.keysym.scancode, text, fkey, now());
    expectText_ = text.empty() && fkey == 0;
    logKeyEvent(key.timestamp);
  }
  // Function keys only set their mark; they never reach the key buffer.
  if (fkey != 0) {
    markFunctionKey(fkey);
    fkeyPressed_ = true;
  } else if (!text.empty()) {
    pushKey(std::move(text), repeated);
  }
}

void SdlPlatform::textInput(const char* utf8) {
  if (dropText_) {
    dropText_ = false;
    return;
  }
  const std::string bytes = cp437FromUtf8(utf8);
  for (char c : bytes) pushKey(std::string(1, c), textRepeated_);
  if (expectText_ && !bytes.empty()) repeater_.setText(bytes.substr(0, 1));
  expectText_ = false;
  textRepeated_ = false;
}

void SdlPlatform::pushKey(std::string key, bool repeated) {
  if (keys_.size() >= (repeated ? kRepeatBufferLimit : kKeyBufferLimit)) return;
  keys_.push_back(std::move(key));
}

void SdlPlatform::timedWork() {
  repeater_.emitDue(now(), [this](const std::string& text, int fkey) {
    inputArrived_ = true;
    if (fkey != 0)
      markFunctionKey(fkey);
    else
      pushKey(text, true);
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
    case WaitEnd::Time: return false;
    case WaitEnd::Key: return !keys_.empty();
    case WaitEnd::KeyOrMark: return !keys_.empty() || functionKeyMarks() != 0;
    case WaitEnd::Input: return inputArrived_ || !keys_.empty();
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

// --- picture ---

void SdlPlatform::pictureRect(int outW, int outH, int& x, int& y, int& w, int& h) const {
  // The largest 4:3 rectangle inside the window, centred.
  if (static_cast<long>(outW) * kPictureAspectH > static_cast<long>(outH) * kPictureAspectW) {
    h = outH;
    w = outH * kPictureAspectW / kPictureAspectH;
  } else {
    w = outW;
    h = outW * kPictureAspectH / kPictureAspectW;
  }
  x = (outW - w) / 2;
  y = (outH - h) / 2;
}

void SdlPlatform::present() {
  if (!pictureOwed()) return;
  const Framebuffer& fb = display();
  const double t = now();
  if (shownOnce_ && t - lastPresent_ < frameSeconds_) return;
  render();
  shownVersion_ = fb.version();
  shownOnce_ = true;
  redrawWanted_ = false;
  lastPresent_ = t;
}

void SdlPlatform::render() {
  const Framebuffer& fb = display();
  // Attribute -> palette display colour -> RGB.
  std::array<Uint32, 16> argb{};
  for (int a = 0; a < 16; ++a) {
    const Rgb c = displayColourRgb(fb.palette(a));
    argb[static_cast<std::size_t>(a)] = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    const std::uint8_t* src = fb.attributes();
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) row[x] = argb[s[x] & 15u];
    }
    SDL_UnlockTexture(texture_);
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_Rect dst;
  pictureRect(ow, oh, dst.x, dst.y, dst.w, dst.h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  if (xFd_ >= 0) {
    // Fetching the events sends the drawing, which may still sit in the X
    // connection's buffer, to the server; events read while drawing are
    // kept in SDL's queue.
    fetchEvents();
  }
  logPresent();
}

// --- timing log ---

void SdlPlatform::logKeyEvent(std::uint32_t eventTicks) {
  if (!timing_.file) return;
  // The event's timestamp is SDL's millisecond tick count when the event
  // was queued: its age moves it onto the monotonic clock.
  const std::uint32_t age = SDL_GetTicks() - eventTicks;  // wraps like the ticks
  timing_.lastKeyEvent = monotonicSeconds() - (age < 10000 ? age : 0) / 1000.0;
}

void SdlPlatform::logIdle() {
  if (!timing_.file || timing_.handed < 0) return;
  timing_.awaiting = timing_.handed;
  timing_.handed = -1;
  timing_.idleVersion = display().version();
}

void SdlPlatform::logPresent() {
  if (!timing_.file) return;
  const double t = monotonicSeconds();
  if (!shownOnce_) std::fprintf(timing_.file, "first-present %.6f\n", t);
  std::fprintf(timing_.file, "present %.6f\n", t);
  if (timing_.awaiting >= 0 && display().version() != timing_.idleVersion) {
    std::fprintf(timing_.file, "key-to-present %.6f %.6f\n", timing_.awaiting, t);
    timing_.awaiting = -1;
  }
  std::fflush(timing_.file);
}

void SdlPlatform::takeScreenshot() {
  if (screenshotDir_.empty()) return;
  std::string error;
  const std::string path = writeNewScreenshot(display(), screenshotDir_, &error);
  if (path.empty()) std::fprintf(stderr, "vtr: no screenshot written: %s\n", error.c_str());
}

void SdlPlatform::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawWanted_ = true;
}

// --- sound ---

void SdlPlatform::beep() {
  if (audioFailed_) return;
  if (audioDevice_ == 0) {
    // Opened for each beep and closed when it has sounded, so the idle
    // program keeps no audio stream running. No audio: the beep is silent.
    SDL_AudioSpec want{};
    want.freq = kBeepRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audioDevice_ = openAudio(want);
    if (audioDevice_ == 0) {
      audioFailed_ = true;
      return;
    }
  }
  if (SDL_GetQueuedAudioSize(audioDevice_) > 0) return;  // one tone at a time
  const int n = static_cast<int>(kBeepRate * kBeepSeconds);
  const int edge = kBeepRate / 200;  // 5 ms fade in and out
  std::vector<Sint16> samples(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double env = std::min({1.0, static_cast<double>(i) / edge, static_cast<double>(n - i) / edge});
    const double s = 8000.0 * env * std::sin(2 * 3.14159265358979 * kBeepHz * i / kBeepRate);
    samples[static_cast<std::size_t>(i)] = static_cast<Sint16>(std::lround(s));
  }
  SDL_QueueAudio(audioDevice_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
  SDL_PauseAudioDevice(audioDevice_, 0);
  beepEnd_ = now() + kBeepSeconds + 0.1;
}

void SdlPlatform::closeAudioWhenDone() {
  if (audioDevice_ == 0 || now() < beepEnd_ || SDL_GetQueuedAudioSize(audioDevice_) > 0) return;
  SDL_CloseAudioDevice(audioDevice_);
  audioDevice_ = 0;
}


}  // namespace vtr
