// Key scripts: turns the text of a script into queued keys, function-key
// presses, mouse motion, idle polls and snapshots on the headless backend.
#include "platform/headless/key_script.h"

#include <charconv>
#include <utility>
#include <vector>

namespace vtr {

namespace {

// Reads a script line by line and queues its input on the backend in script order, without playing
// any of it. Plain characters go straight to the key queue. Text in braces is split into words and
// matched first against the key names, then against the directives. Helpers hand back an error
// text without a position, and the outer loop adds the line number and stops there, so input
// queued before a fault stays queued.
struct NamedKey {
  std::string key;  // key text, or empty for a function key
  int fkey = 0;     // 1..10 for F1..F10
};

// Names match exactly, case included. On false, out is left as it was.
bool lookupKey(std::string_view name, NamedKey& out) {
  // Arrow keys and Del are two bytes, NUL and a scan code: Up is NUL plus 'H' (72). The explicit
  // length 2 keeps them whole, since a string built from the bare literal would end at the NUL and
  // be empty.
  static const std::pair<const char*, std::string> kKeys[] = {{"Enter", "\r"},
                                                              {"Esc", "\x1b"},
                                                              {"Bksp", "\b"},
                                                              {"Tab", "\t"},
                                                              {"Space", " "},
                                                              {"Up", std::string("\0H", 2)},
                                                              {"Down", std::string("\0P", 2)},
                                                              {"Right", std::string("\0M", 2)},
                                                              {"Left", std::string("\0K", 2)},
                                                              {"ctrl-P", "\x10"},
                                                              {"ctrl-R", "\x12"},
                                                              {"ctrl-S", "\x13"},
                                                              {"ctrl-Y", "\x19"},
                                                              {"ctrl-Z", "\x1a"},
                                                              {"Del", std::string("\0S", 2)},
                                                              {"LBrace", "{"},
                                                              {"RBrace", "}"}};
  for (const auto& [n, k] : kKeys)
    if (name == n) {
      out = NamedKey{k, 0};
      return true;
    }
  static const char* const kFunctionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  for (int n = 0; n < 10; ++n)
    if (name == kFunctionKeys[n]) {
      out = NamedKey{"", n + 1};
      return true;
    }
  return false;
}

// A whole decimal number in lo..hi, optionally with a leading '-'.
bool parseInt(std::string_view s, int lo, int hi, int& v) {
  // from_chars takes no leading blank or '+', and reports empty or overflowing text through ec. It
  // stops at the first non-digit, so "12x" leaves p short of the end and is refused. v changes
  // only on success.
  int parsed = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  if (ec != std::errc() || p != s.data() + s.size() || parsed < lo || parsed > hi) return false;
  v = parsed;
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words are views into body, so they are valid only as long as the script text is. Runs of
// blanks count as one separator, and a blank body gives no words.
std::vector<std::string_view> splitWords(std::string_view body) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && isBlank(body[i])) ++i;
    const std::size_t start = i;
    while (i < body.size() && !isBlank(body[i])) ++i;
    if (i > start) words.push_back(body.substr(start, i - start));
  }
  return words;
}

// The text after the first word, without surrounding blanks (a file name
// may contain blanks).
std::string_view restAfterFirstWord(std::string_view body) {
  // Only the outer blanks go: "png  my  shot.png " yields "my  shot.png", inner blanks intact.
  // With a single word the result is empty.
  std::size_t i = 0;
  while (i < body.size() && isBlank(body[i])) ++i;
  while (i < body.size() && !isBlank(body[i])) ++i;
  while (i < body.size() && isBlank(body[i])) ++i;
  std::size_t end = body.size();
  while (end > i && isBlank(body[end - 1])) --end;
  return body.substr(i, end - i);
}

void queueNamed(HeadlessPlatform& io, const NamedKey& nk) {
  if (nk.fkey) io.queueFunctionKey(nk.fkey);
  else io.queueKey(nk.key);
}

// Queues one {...} item; returns an error text without the line, or "".
std::string queueBraced(HeadlessPlatform& io, std::string_view body) {
  // Each branch checks all its words before it queues, so a faulty item adds nothing to the queue.
  const std::vector<std::string_view> w = splitWords(body);
  const std::string shown = "{" + std::string(body) + "}";
  if (w.empty()) return "empty " + shown;
  NamedKey nk;
  // Key names stand alone. A lone directive word such as {idle} is not in the key tables and falls
  // through to its branch, which reports the expected form.
  if (w.size() == 1 && lookupKey(w[0], nk)) {
    queueNamed(io, nk);
    return "";
  }
  if (w[0] == "mouse") {
    int dx = 0, dy = 0, buttons = 0;
    // The mouse driver's counters are 16 bits; buttons are bit 0 left, bit 1 right.
    if (w.size() != 4 || !parseInt(w[1], -32767, 32767, dx) || !parseInt(w[2], -32767, 32767, dy) ||
        !parseInt(w[3], 0, 3, buttons))
      return "bad " + shown + " (want {mouse DX DY BUTTONS}, BUTTONS 0..3)";
    io.queueMouse(dx, dy, buttons);
    return "";
  }
  if (w[0] == "idle") {
    int n = 0;
    if (w.size() != 2 || !parseInt(w[1], 0, 1 << 30, n)) return "bad " + shown + " (want {idle N})";
    io.queueIdle(n);
    return "";
  }
  if (w[0] == "repeat") {
    int n = 0;
    if (w.size() != 3 || !parseInt(w[2], 0, 1 << 30, n)) return "bad " + shown + " (want {repeat KEY N})";
    // A single character stands for itself, so {repeat F 3} repeats the letter F. A blank or a
    // brace can't be written this way and needs Space, LBrace or RBrace.
    if (w[1].size() == 1) {
      io.queueRepeat(std::string(w[1]), n);
    } else if (lookupKey(w[1], nk)) {
      if (nk.fkey) io.queueFunctionKeyRepeat(nk.fkey, n);
      else io.queueRepeat(nk.key, n);
    } else {
      return "unknown key " + std::string(w[1]) + " in " + shown;
    }
    return "";
  }
  if (w[0] == "png" || w[0] == "state") {
    const std::string_view file = restAfterFirstWord(body);
    if (file.empty()) return "bad " + shown + " (want {" + std::string(w[0]) + " FILE})";
    io.queueSnapshot(std::string(w[0]), std::string(file));
    return "";
  }
  return "unknown " + shown;
}

}  // namespace

ScriptError queueKeyScript(HeadlessPlatform& io, std::string_view script) {
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < script.size()) {
    std::size_t end = script.find('\n', pos);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(pos, end - pos);
    // Without a final newline this lands one past the end, which still ends the loop. A final
    // newline starts no further line.
    pos = end + 1;
    // Counted before the comment test, so comment lines keep the reported numbers true to the
    // text.
    ++lineNo;
    // Drops the CR of a CRLF line end, which would otherwise be queued as Enter.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only in the first column: after a blank, '#' is typed like any other character.
    if (!line.empty() && line[0] == '#') continue;
    auto fault = [lineNo](const std::string& what) {
      return ScriptError{lineNo, "line " + std::to_string(lineNo) + ": " + what};
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char ch = line[i];
      if (ch == '\0') return fault("NUL byte (not a key)");
      if (ch == '}') return fault("'}' outside a key name (type it as {RBrace})");
      if (ch != '{') {
        io.queueKey(std::string(1, ch));
        continue;
      }
      const std::size_t close = line.find('}', i);
      // The search stays within the line, so a brace item can't span lines.
      if (close == std::string_view::npos) return fault("unclosed '{' (type '{' as {LBrace})");
      const std::string_view body = line.substr(i + 1, close - i - 1);
      // Moves to the closing brace, and the loop's ++i then steps past it. In "a{Up}b" i goes from
      // 1 to 4, and 'b' at 5 is next.
      i = close;
      if (body.find('{') != std::string_view::npos || body.find('\0') != std::string_view::npos)
        return fault("bad {" + std::string(body) + "}");
      if (std::string err = queueBraced(io, body); !err.empty()) return fault(err);
    }
  }
  return {};
}

}  // namespace vtr
