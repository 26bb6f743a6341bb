#include "platform/headless/key_script.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace vtr {

namespace {

struct NamedKey {
  std::string key;  // key text, or empty for a function key
  int fkey = 0;     // 1..10 for F1..F10
};

bool lookupKey(std::string_view name, NamedKey& out) {
  static const std::pair<const char*, std::string> kKeys[] = {
      {"Enter", "\r"},     {"Esc", "\x1b"},     {"Bksp", "\b"},      {"Tab", "\t"},
      {"Space", " "},      {"Up", std::string("\0H", 2)}, {"Down", std::string("\0P", 2)},
      {"Right", std::string("\0M", 2)}, {"Left", std::string("\0K", 2)},
      {"ctrl-P", "\x10"},  {"ctrl-R", "\x12"},  {"ctrl-S", "\x13"},  {"LBrace", "{"},
      {"RBrace", "}"}};
  for (const auto& [n, k] : kKeys)
    if (name == n) {
      out = NamedKey{k, 0};
      return true;
    }
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 10) {
      out = NamedKey{"", n};
      return true;
    }
  }
  return false;
}

bool parseInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

ScriptError queueKeyScript(HeadlessPlatform& io, std::string_view script) {
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= script.size()) {
    std::size_t end = script.find('\n', pos);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line[0] == '#') continue;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char ch = line[i];
      if (ch != '{') {
        io.queueKey(std::string(1, ch));
        continue;
      }
      const std::size_t close = line.find('}', i);
      if (close == std::string_view::npos)
        return {lineNo, "unclosed '{' on line " + std::to_string(lineNo)};
      const std::string body(line.substr(i + 1, close - i - 1));
      i = close;
      std::istringstream in(body);
      std::vector<std::string> words;
      for (std::string w; in >> w;) words.push_back(w);
      const std::string err = "bad {" + body + "} on line " + std::to_string(lineNo);
      if (words.empty()) return {lineNo, err};
      NamedKey nk;
      if (words.size() == 1 && lookupKey(words[0], nk)) {
        if (nk.fkey) io.queueFunctionKey(nk.fkey);
        else io.queueKey(nk.key);
      } else if (words[0] == "mouse" && words.size() == 4) {
        int dx, dy, b;
        if (!parseInt(words[1], dx) || !parseInt(words[2], dy) || !parseInt(words[3], b))
          return {lineNo, err};
        io.queueMouse(dx, dy, b);
      } else if (words[0] == "idle" && words.size() == 2) {
        int n;
        if (!parseInt(words[1], n) || n < 0) return {lineNo, err};
        io.queueIdle(n);
      } else if (words[0] == "repeat" && words.size() == 3) {
        int n;
        if (!parseInt(words[2], n) || n < 0) return {lineNo, err};
        if (words[1].size() == 1) io.queueRepeat(words[1], n);
        else if (lookupKey(words[1], nk)) {
          if (nk.fkey) io.queueFunctionKeyRepeat(nk.fkey, n);
          else io.queueRepeat(nk.key, n);
        } else return {lineNo, "unknown key {" + words[1] + "} on line " + std::to_string(lineNo)};
      } else if ((words[0] == "png" || words[0] == "state") && words.size() == 2) {
        io.queueSnapshot(words[0], words[1]);
      } else {
        return {lineNo, "unknown {" + body + "} on line " + std::to_string(lineNo)};
      }
    }
    if (end == script.size()) break;
  }
  return {};
}

}  // namespace vtr
