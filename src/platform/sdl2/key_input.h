// Keyboard pieces of the window backend that need no window: the typed text
// turned into code page 437 bytes, and the program's own key repeat that
// replaces the system's when a repeat code 0..31 is set. Header-only, so the
// unit tests (which do not link the window program) can use it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vtr {

// --- typed text ---

// Unicode code points of the code page 437 characters 128..255.
inline constexpr std::array<char32_t, 128> kCp437Upper = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page 437 byte of a code point, or -1 when the page has none.
// Control characters (below 32, and 127) never come from typed text.
inline int cp437FromCodePoint(char32_t cp) {
  if (cp >= 32 && cp < 127) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp437Upper.size(); ++i)
    if (kCp437Upper[i] == cp) return static_cast<int>(128 + i);
  return -1;
}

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
