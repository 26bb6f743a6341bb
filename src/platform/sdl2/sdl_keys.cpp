// The window's keys: an SDL key event as the program's key text, function
// key or window key, and the key buffer they go to.
#include "platform/sdl2/sdl_platform.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace vtr {

namespace {

// Keys a repeat may leave waiting, as the keyboard buffer holds: a held key
// never runs far ahead of the program.
constexpr std::size_t kRepeatBufferLimit = 15;
constexpr std::size_t kKeyBufferLimit = 256;

// The key an extended key gives: NUL and the keyboard's scan code.
std::string extendedKey(char scan) { return std::string{'\0', scan}; }

// The key text of a key that types no character of its own (control keys,
// cursor keys); "" for keys whose character comes as text.
std::string directKey(SDL_Keycode sym, Uint16 mod) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_TAB:
      return "\t";
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_UP:
      return extendedKey(72);
    case SDLK_DOWN:
      return extendedKey(80);
    case SDLK_RIGHT:
      return extendedKey(77);
    case SDLK_LEFT:
      return extendedKey(75);
    case SDLK_HOME:
      return extendedKey(71);
    case SDLK_END:
      return extendedKey(79);
    case SDLK_PAGEUP:
      return extendedKey(73);
    case SDLK_PAGEDOWN:
      return extendedKey(81);
    case SDLK_INSERT:
      return extendedKey(82);
    case SDLK_DELETE:
      return extendedKey(83);
    default:
      break;
  }
  // The keypad without Num Lock: its cursor keys, as the keyboard sends them.
  if (!(mod & KMOD_NUM)) {
    switch (sym) {
      case SDLK_KP_8:
        return extendedKey(72);
      case SDLK_KP_2:
        return extendedKey(80);
      case SDLK_KP_6:
        return extendedKey(77);
      case SDLK_KP_4:
        return extendedKey(75);
      case SDLK_KP_7:
        return extendedKey(71);
      case SDLK_KP_1:
        return extendedKey(79);
      case SDLK_KP_9:
        return extendedKey(73);
      case SDLK_KP_3:
        return extendedKey(81);
      case SDLK_KP_0:
        return extendedKey(82);
      case SDLK_KP_PERIOD:
        return extendedKey(83);
      default:
        break;
    }
  }
  // Ctrl + letter: the control character 1..26 (ctrl-P 16, ctrl-R 18, ctrl-S 19).
  if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z)
    return std::string(1, static_cast<char>(sym - SDLK_a + 1));
  return {};
}

int functionKeyNumber(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F1:
      return 1;
    case SDLK_F2:
      return 2;
    case SDLK_F3:
      return 3;
    case SDLK_F4:
      return 4;
    case SDLK_F5:
      return 5;
    case SDLK_F6:
      return 6;
    case SDLK_F7:
      return 7;
    case SDLK_F8:
      return 8;
    case SDLK_F9:
      return 9;
    case SDLK_F10:
      return 10;
    default:
      return 0;
  }
}

bool isWindowKey(SDL_Keycode sym, Uint16 mod) {
  return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT));
}

}  // namespace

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

}  // namespace vtr
