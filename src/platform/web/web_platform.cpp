// The browser backend (see web_platform.h). The functions declared with
// EM_JS are the calls into the page (web/page_program.js).
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/cp437_text.h"

// clang-format off
EM_JS(int, vtr_page_take_event, (), { return Module.vtrPage.takeEvent(); });
EM_JS(void, vtr_page_take_mouse, (int* out), { Module.vtrPage.takeMouse(out >> 2); });
EM_JS(int, vtr_page_mouse_buttons, (), { return Module.vtrPage.mouseButtons(); });
EM_JS(void, vtr_page_set_key_repeat, (int code), { Module.vtrPage.setKeyRepeat(code); });
// The 640 x 350 RGBA picture whose rectangle (x, y, w, h) changed.
EM_JS(void, vtr_page_show, (const std::uint8_t* rgba, int x, int y, int w, int h),
      { Module.vtrPage.show(rgba, x, y, w, h); });
EM_JS(void, vtr_page_beep, (), { Module.vtrPage.beep(); });
EM_JS(void, vtr_page_print_job, (const char* name), { Module.vtrPage.printJob(UTF8ToString(name)); });
// Stores a print job as the next numbered job file, its number taken under
// the browser storage's lock against every tab's files; resolves with its
// path (malloc'd), or 0 when it could not be written.
EM_ASYNC_JS(char*, vtr_page_store_print_job, (const char* bytes, int size), {
  return await Module.vtrPage.storePrintJob(HEAPU8.slice(bytes, bytes + size));
});
// The path of a net file the page asks the program to open (malloc'd), or 0.
EM_JS(char*, vtr_page_take_open_request, (), { return Module.vtrPage.takeOpenRequest(); });
// Resolves at the next animation frame or input event (0), at the next
// input event (1), after `ms` milliseconds (2), at the next input event or
// after `ms` milliseconds (3), or at the browser's next turn (4).
EM_ASYNC_JS(void, vtr_page_sleep, (int until, double ms), {
  await new Promise(function(wake) { Module.vtrPage.sleep(until, ms, wake); });
});
// clang-format on

namespace vtr {

namespace {

// Keys a repeat may leave waiting, as the keyboard buffer holds: a held key
// never runs far ahead of the program.
constexpr std::size_t kRepeatBufferLimit = 15;
constexpr std::size_t kKeyBufferLimit = 256;
constexpr double kFrameMs = 1000.0 / 60;

}  // namespace

WebEvent unpackWebEvent(int packed) {
  const auto u = static_cast<unsigned>(packed);
  WebEvent ev;
  const unsigned kind = (u >> 24) & 15u;
  if (kind < 1 || kind > 4) return ev;
  ev.kind = static_cast<WebEventKind>(kind);
  ev.repeated = ((u >> 23) & 1u) != 0;
  ev.value = static_cast<int>(u & 0x7FFFFFu);
  return ev;
}

WebPlatform::WebPlatform()
    : rgba_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 255),
      clockStart_(emscripten_get_now()) {}

// --- input ---

std::string WebPlatform::keyOfEvent(const WebEvent& ev) {
  switch (ev.kind) {
    case WebEventKind::Character: {
      const int c = cp437FromCodePoint(static_cast<char32_t>(ev.value));
      return c >= 0 ? std::string(1, static_cast<char>(static_cast<unsigned char>(c))) : std::string();
    }
    case WebEventKind::Control:
      if (ev.value >= 1 && ev.value <= 31) return std::string(1, static_cast<char>(ev.value));
      return {};
    case WebEventKind::Extended:
      if (ev.value >= 1 && ev.value <= 255)
        return std::string{'\0', static_cast<char>(static_cast<unsigned char>(ev.value))};
      return {};
    case WebEventKind::Function:
      // Function keys only set their mark; they never reach the key buffer.
      markFunctionKey(ev.value);
      return {};
    case WebEventKind::None:
      break;
  }
  return {};
}

void WebPlatform::takePageEvents() {
  for (;;) {
    const WebEvent ev = unpackWebEvent(vtr_page_take_event());
    if (ev.kind == WebEventKind::None) break;
    std::string key = keyOfEvent(ev);
    if (!key.empty()) pushKey(std::move(key), ev.repeated);
    // A function-key press ends the batch: keys typed after it wait in the
    // page for its command instead of being read before it.
    if (ev.kind == WebEventKind::Function) break;
  }
}

void WebPlatform::pushKey(std::string key, bool repeated) {
  if (keys_.size() >= (repeated ? kRepeatBufferLimit : kKeyBufferLimit)) return;
  keys_.push_back(std::move(key));
}

std::string WebPlatform::takeKey() {
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

std::string WebPlatform::pollKey() {
  takePageEvents();
  if (keys_.empty()) return {};
  return takeKey();
}

double WebPlatform::waitForInput(double seconds) {
  const double before = emscripten_get_now();
  takePageEvents();
  // Only the main loop waits without a time limit, at its chart (a
  // prompt's field waits in steps, for its caret).
  if (std::isinf(seconds)) atChart_ = true;
  if (!keys_.empty() || !(seconds > 0)) return 0;
  // The browser has the processor until the next input event or the time.
  if (std::isinf(seconds)) yieldToPage(SleepUntil::Event);
  else yieldToPage(SleepUntil::EventOrTime, 1000.0 * seconds);
  takePageEvents();
  return (emscripten_get_now() - before) / 1000.0;
}

std::string WebPlatform::pollKeyWhileRunning() {
  atChart_ = false;
  const double t = emscripten_get_now();
  if (t >= nextRunYield_) {
    // The browser's turn: input comes in, the picture is shown.
    yieldToPage(SleepUntil::Turn);
    const double after = emscripten_get_now();
    // A turn that took long (a slow picture) comes less often, so the
    // turns stay under a tenth of the run.
    nextRunYield_ = after + std::max(kFrameMs - (after - t), 9 * (after - t));
  }
  takePageEvents();
  if (keys_.empty()) return {};
  return takeKey();
}

std::string WebPlatform::waitKey() {
  atChart_ = false;
  for (;;) {
    takePageEvents();
    if (!keys_.empty()) return takeKey();
    yieldToPage(SleepUntil::Event);
  }
}

void WebPlatform::setKeyRepeat(int code) { vtr_page_set_key_repeat(code); }

MouseMotion WebPlatform::readMouseMotion() {
  std::array<int, 2> m{};
  vtr_page_take_mouse(m.data());
  return MouseMotion{m[0], m[1]};
}

int WebPlatform::readMouseButtons() { return vtr_page_mouse_buttons() & 3; }

std::string WebPlatform::takeOpenRequest() {
  atChart_ = true;
  char* path = vtr_page_take_open_request();
  if (!path) return {};
  std::string p(path);
  std::free(path);
  return p;
}

// --- printer ---

PrinterJob WebPlatform::startPrinterJob(std::string bytes, const PrinterRoute& /*route*/) {
  // Numbered by the page, not from this tab's copy of the data directory:
  // another tab of the site may have stored a job under the next number
  // that this copy has not seen yet.
  PrinterJobResult result;
  char* path = bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())
                   ? vtr_page_store_print_job(bytes.data(), static_cast<int>(bytes.size()))
                   : nullptr;
  if (path) {
    result.numberedFile = path;
    std::free(path);
  } else {
    result.ok = false;
    result.error = "the job could not be stored";
  }
  return PrinterJob::finishedWith(std::move(result));
}

void WebPlatform::printerJobEnded(const PrinterJobResult& result) {
  if (result.ok && !result.numberedFile.empty()) vtr_page_print_job(result.numberedFile.c_str());
}

// --- sound and time ---

void WebPlatform::beep() { vtr_page_beep(); }

double WebPlatform::clockSeconds() { return (emscripten_get_now() - clockStart_) / 1000.0; }

void WebPlatform::pauseSeconds(int seconds) {
  if (seconds <= 0) return;
  const double end = emscripten_get_now() + 1000.0 * seconds;
  for (double left = end - emscripten_get_now(); left > 0; left = end - emscripten_get_now())
    yieldToPage(SleepUntil::Time, left);
  // Keys typed during the pause wait in the buffer, as on a keyboard.
  takePageEvents();
}

void WebPlatform::pauseUntilInput(int seconds) {
  const double end = emscripten_get_now() + 1000.0 * seconds;
  takePageEvents();
  // Woken by the first input event, so a key ends the pause at once.
  for (double left = end - emscripten_get_now(); left > 0 && keys_.empty() && functionKeyMarks() == 0;
       left = end - emscripten_get_now()) {
    yieldToPage(SleepUntil::EventOrTime, left);
    takePageEvents();
  }
}

// --- picture ---

void WebPlatform::present() {
  // At most once per display frame when the program asks; the waits show
  // every change before they sleep.
  if (shownOnce_ && emscripten_get_now() - lastPresent_ < kFrameMs) return;
  draw();
}

void WebPlatform::draw() {
  const Framebuffer& fb = display();
  if (shownOnce_ && fb.version() == shownVersion_) return;
  const std::uint8_t* src = fb.attributes();
  const std::size_t count = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
  std::array<std::uint8_t, 16> palette{};
  for (int a = 0; a < 16; ++a)
    palette[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(fb.palette(a));
  // Only the rectangle that changed goes to the page: a blinking caret
  // repaints its cell, not the screen. A new palette changes everything.
  int x0 = 0, y0 = 0, x1 = kScreenWidth - 1, y1 = kScreenHeight - 1;
  if (shownOnce_ && palette == shownPalette_) {
    x0 = kScreenWidth;
    y0 = kScreenHeight;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < kScreenHeight; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
      if (std::memcmp(src + row, shownAttributes_.data() + row, kScreenWidth) == 0) continue;
      int l = 0, r = kScreenWidth - 1;
      while (src[row + static_cast<std::size_t>(l)] == shownAttributes_[row + static_cast<std::size_t>(l)])
        ++l;
      while (src[row + static_cast<std::size_t>(r)] == shownAttributes_[row + static_cast<std::size_t>(r)])
        --r;
      x0 = std::min(x0, l);
      x1 = std::max(x1, r);
      if (y0 > y) y0 = y;
      y1 = y;
    }
  }
  shownVersion_ = fb.version();
  if (x1 < x0) return;  // a new version with the same pixels
  std::array<std::array<std::uint8_t, 3>, 16> rgb{};
  for (int a = 0; a < 16; ++a) {
    const Rgb c = displayColourRgb(palette[static_cast<std::size_t>(a)]);
    rgb[static_cast<std::size_t>(a)] = {c.r, c.g, c.b};
  }
  for (int y = y0; y <= y1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    std::uint8_t* dst = rgba_.data() + (row + static_cast<std::size_t>(x0)) * 4;
    for (int x = x0; x <= x1; ++x, dst += 4) {
      const auto& c = rgb[src[row + static_cast<std::size_t>(x)] & 15u];
      dst[0] = c[0];
      dst[1] = c[1];
      dst[2] = c[2];
    }
  }
  shownAttributes_.assign(src, src + count);
  shownPalette_ = palette;
  vtr_page_show(rgba_.data(), x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  shownOnce_ = true;
  lastPresent_ = emscripten_get_now();
}

// --- waiting ---

void WebPlatform::yieldToPage(SleepUntil until, double ms) {
  draw();
  vtr_page_sleep(static_cast<int>(until), ms);
}

}  // namespace vtr
