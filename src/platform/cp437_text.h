// Code page 437 and Unicode: the screen text and the strings of the program
// state as UTF-8 (state dump), and typed characters as code page 437 bytes
// (window backend).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vtr {

// Unicode code point of a code page 437 byte as the display shows it
// (0..31 and 127 as their graphic symbols, 0 and 255 as blanks).
char32_t cp437Glyph(std::uint8_t ch);

// The code page 437 byte of a code point, or -1 when the page has none.
// Control characters (below 32, and 127) never come from typed text.
int cp437FromCodePoint(char32_t cp);

// Converts code page 437 bytes to UTF-8. With `controlsAsSymbols` the
// control codes 0..31 and 127 become the symbols the display shows for them
// (screen text); without, they stay control characters (strings such as a
// key text "\0H", which JSON then escapes).
std::string cp437ToUtf8(std::string_view bytes, bool controlsAsSymbols);

}  // namespace vtr
