// Keyboard pieces of the window backend that need no window: the typed text
// turned into code page 437 bytes, and the program's own key repeat that
// replaces the system's when a repeat code 0..31 is set. Header-only and free
// of SDL, so the unit tests (which do not link the window program) can use it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/cp437_text.h"

namespace vtr {

// --- typed text ---

// UTF-8 text (as a text input event delivers it) as code page 437 bytes, one
// per character; characters the page lacks and malformed sequences are left out.
inline std::string cp437FromUtf8(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      len = 1;
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
      cp = b0 & 0x07u;
    } else {
      ++i;  // a stray continuation byte or an invalid lead byte
      continue;
    }
    if (i + static_cast<std::size_t>(len) > text.size()) break;
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3Fu);
    }
    if (!ok) {
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(len);
    const int c = cp437FromCodePoint(cp);
    if (c >= 0) out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
  }
  return out;
}

// --- key repeat ---

// Repeat period of a keyboard repeat code 0..31, as the keyboard's
// typematic rate byte defines it: bits 0..2 = A, bits 3..4 = B,
//   period = (8 + A) * 2^B / 240 s
// so code 0 repeats 30 times a second and code 31 twice a second.
inline double typematicPeriodSeconds(int code) {
  const int a = code & 7;
  const int b = (code >> 3) & 3;
  return static_cast<double>((8 + a) << b) / 240.0;
}

// Delay before the first repeat: delay code 0, a quarter of a second.
inline constexpr double kTypematicDelaySeconds = 0.25;

// The program's own repeat of the key held last. A press starts the delay;
// then the key's product (its text, or its function key) comes once per
// period until the key is released, another key is pressed or the window
// loses the keyboard. Times are seconds on any monotonic clock.
class KeyRepeater {
 public:
  // Repeat code 0..31 turns the own repeat on; anything else (32) off.
  void setCode(int code) {
    active_ = code >= 0 && code <= 31;
    if (active_) period_ = typematicPeriodSeconds(code);
    cancel();
  }
  bool active() const { return active_; }

  // A fresh press (not a system repeat). `text` may still be empty when the
  // key's character arrives in a later text event (see setText).
  void press(int scancode, std::string text, int functionKey, double now) {
    held_ = true;
    scancode_ = scancode;
    text_ = std::move(text);
    functionKey_ = functionKey;
    next_ = now + kTypematicDelaySeconds;
  }
  // The character that the held key typed.
  void setText(std::string text) {
    if (held_ && text_.empty() && functionKey_ == 0) text_ = std::move(text);
  }
  void release(int scancode) {
    if (held_ && scancode == scancode_) held_ = false;
  }
  void cancel() { held_ = false; }

  // True while a repeat will come: the own repeat is on and a key that
  // produces something is held.
  bool pending() const { return active_ && held_ && (!text_.empty() || functionKey_ != 0); }
  double nextDue() const { return next_; }

  // Emits every repeat due at `now` through emit(text, functionKey). After a
  // stall (the program did not look for a long time) the repeats missed are
  // not made up beyond a handful: a held key never floods the buffer.
  template <class Emit>
  void emitDue(double now, Emit&& emit) {
    if (!pending()) return;
    int n = 0;
    while (next_ <= now && n < kMaxBurst) {
      emit(text_, functionKey_);
      next_ += period_;
      ++n;
    }
    if (next_ <= now) next_ = now + period_;
  }

  static constexpr int kMaxBurst = 15;

 private:
  bool active_ = false;
  double period_ = typematicPeriodSeconds(0);
  bool held_ = false;
  int scancode_ = 0;
  std::string text_;
  int functionKey_ = 0;
  double next_ = 0;
};

}  // namespace vtr
