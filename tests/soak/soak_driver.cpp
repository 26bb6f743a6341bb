// The random-key soak: the stream of one seed, the poll budget per step,
// the state and screen checks and the screen-identity checks of the views
// and prompts that must give the screen back.
#include "soak/soak_driver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <type_traits>

#include "app/command_table.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "chart/xor_primitives.h"
#include "io/net_file.h"
#include "platform/png/png_writer.h"
#include "rf/start_point.h"
#include "state/design_history.h"

namespace vtr::soak {

namespace fs = std::filesystem;

// [SECTION] Checks

namespace {

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Whole numbers, or tables of them at any depth.
template <class T>
struct IsWhole : std::is_integral<T> {};
template <class T, std::size_t N>
struct IsWhole<std::array<T, N>> : IsWhole<T> {};

template <class T>
concept HasFieldList = requires(T& t) {
  t.visitFields([](const char*, auto&) {});
};

// Finds the first number of a field that is NaN or infinite and writes its
// index path into `where` (built only for the one found).
template <class T>
bool findNonFinite(T& v, std::string& where) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isfinite(v)) return false;
    std::ostringstream os;
    os << " = " << v;
    where = os.str();
    return true;
  } else if constexpr (std::is_same_v<T, Complex>) {
    if (findNonFinite(v.re, where)) return where = ".re" + where, true;
    if (findNonFinite(v.im, where)) return where = ".im" + where, true;
    return false;
  } else if constexpr (IsStdArray<T>::value) {
    if constexpr (IsWhole<T>::value) {
      return false;  // tables of whole numbers
    } else {
      for (std::size_t i = 0; i < v.size(); ++i)
        if (findNonFinite(v[i], where)) return where = "[" + std::to_string(i) + "]" + where, true;
      return false;
    }
  } else if constexpr (HasFieldList<T>) {
    bool found = false;
    v.visitFields([&](const char* n, auto& f) {
      if (!found && findNonFinite(f, where)) found = true, where = std::string(".") + n + where;
    });
    return found;
  } else {
    return false;  // texts, whole numbers, saved rectangles
  }
}

bool isWholeIn(double v, double lo, double hi) {
  return std::isfinite(v) && v == std::nearbyint(v) && v >= lo && v <= hi;
}

std::string outOfRange(const char* name, double v, double lo, double hi) {
  std::ostringstream os;
  os << name << " = " << v << " (want a whole number in " << lo << ".." << hi << ")";
  return os.str();
}

}  // namespace

std::string stateFault(ProgramState& st, bool emptyRowsCounted) {
  std::string where;
  bool found = false;
  st.visitFields([&](const char* name, auto& f) {
    if (!found && findNonFinite(f, where)) found = true, where = name + where;
  });
  if (found) return "not a finite number: " + where;

  struct Bound {
    const char* name;
    double v, lo, hi;
  };
  const Bound bounds[] = {
      {"elemCount", st.elemCount, 0, 8},
      {"markCount", st.markCount, 0, double(st.markList.size())},  // rows used, all of them at most
      {"selElem", st.selElem, 1, 9},
      {"ptsPerArcSet", st.ptsPerArcSet, 1, 100},
      {"ptsPerArcNew", st.ptsPerArcNew, 1, 100},
      {"ptsPerArcDrawn", st.ptsPerArcDrawn, 1, 100},
      {"cursorX", st.cursorX, 1, 467},
      {"cursorY", st.cursorY, 0, 346},
      {"noAutoCount", double(st.noAutoCount), 0, 8},
      {"loadRows", st.loadRows, 0, 200},
      {"circleState", st.circleState, 0, 1},
      {"promptSaved", st.promptSaved, 0, 1},
      {"selPointMode", st.selPointMode, 0, 1},
      {"zReadoutMode", st.zReadoutMode, 0, 2},
      {"gammaReadoutMode", st.gammaReadoutMode, 0, 2},
      {"reevalPending", double(st.reevalPending), 0, 1},
      {"cursorMoved", double(st.cursorMoved), 0, 1},
      // Between passes no function-key command is running and every
      // prompt has put the limit column of the entry field back.
      {"fkeyBusy", double(st.fkeyBusy), 0, 0},
      {"entryColMax", st.entryColMax, 79, 79},
  };
  for (const Bound& b : bounds)
    if (!isWholeIn(b.v, b.lo, b.hi)) return outOfRange(b.name, b.v, b.lo, b.hi);
  for (std::size_t k = 0; k < st.gridWords.size(); ++k)
    if (st.gridWords[k] < 0 || st.gridWords[k] >= static_cast<int>(st.gridPicture.size()))
      return outOfRange("gridWords[k]", st.gridWords[k], 0, double(st.gridPicture.size() - 1));
  for (int16 step : {st.tuneStep, st.tuneStepSaved})
    if (step != 1 && step != 10 && step != 100 && step != 1000)
      return "tuneStep or tuneStepSaved = " + std::to_string(step) + " (want 1, 10, 100 or 1000)";
  for (std::size_t k = 1; k <= 8; ++k)
    if (st.noAutoFlag[k] != 0 && st.noAutoFlag[k] != 1)
      return "noAutoFlag[" + std::to_string(k) + "] = " + std::to_string(st.noAutoFlag[k]);
  const auto count = static_cast<std::size_t>(st.elemCount);
  for (std::size_t k = 1; k <= count; ++k) {
    const double kind = st.elemData[k][0];
    if (kind == 0 && emptyRowsCounted) continue;
    if (elementKindOf(kind) == nullptr)
      return "elemData[" + std::to_string(k) + "][0] = " + std::to_string(kind) + " is no element kind";
  }
  return "";
}

std::string screenFault(const ProgramState& st, const Framebuffer& fb) {
  const std::uint8_t* px = fb.attributes();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
    if (px[i] > 15)
      return "pixel (" + std::to_string(i % kScreenWidth) + "," + std::to_string(i / kScreenWidth) +
             ") holds attribute " + std::to_string(px[i]);
  for (int a = 0; a < 16; ++a)
    if (fb.palette(a) < 0 || fb.palette(a) > 63)
      return "palette[" + std::to_string(a) + "] = " + std::to_string(fb.palette(a));
  // Between passes the chart viewport is in force.
  if (fb.viewportX0() != 1 || fb.viewportY0() != 1)
    return "viewport left at (" + std::to_string(fb.viewportX0()) + "," + std::to_string(fb.viewportY0()) +
           ")";
  const std::string& bottom = st.messages.msgQuitHelp;
  for (std::size_t i = 0; i < bottom.size() && 61 + i <= kTextCols; ++i)
    if (fb.cellChar(25, 61 + static_cast<int>(i)) != static_cast<unsigned char>(bottom[i]))
      return "bottom line changed at column " + std::to_string(61 + i);
  return "";
}

namespace {

// The lines of a net file's text (CR LF line ends).
std::vector<std::string> netLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  return lines;
}

bool sameField(const std::string& a, const std::string& b) {
  if (a == b) return true;
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
  if (endA == a.c_str() || endB == b.c_str()) return false;
  return std::fabs(x - y) <= 1.6e-15 * std::fmax(std::fabs(x), std::fabs(y));
}

}  // namespace

std::string netFileDiff(const std::string& saved, const std::string& again, const std::vector<int>& ignored) {
  const std::vector<std::string> a = netLines(saved), b = netLines(again);
  if (a.size() != b.size())
    return std::to_string(a.size()) + " lines saved, " + std::to_string(b.size()) + " read back";
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::find(ignored.begin(), ignored.end(), static_cast<int>(i) + 1) == ignored.end() &&
        !sameField(a[i], b[i]))
      return "line " + std::to_string(i + 1) + " \"" + a[i] + "\" read back as \"" + b[i] + "\"";
  return "";
}

Snapshot takeSnapshot(const Framebuffer& fb) {
  Snapshot s;
  s.pixels.assign(fb.attributes(), fb.attributes() + kScreenWidth * kScreenHeight);
  s.cells.reserve(kTextRows * kTextCols);
  for (int r = 1; r <= kTextRows; ++r)
    for (int c = 1; c <= kTextCols; ++c) s.cells.push_back(fb.cellChar(r, c));
  return s;
}

std::string snapshotDiff(const Snapshot& before, const Snapshot& after) {
  int n = 0, x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
  for (std::size_t i = 0; i < before.pixels.size() && i < after.pixels.size(); ++i) {
    if (before.pixels[i] == after.pixels[i]) continue;
    ++n;
    const int x = static_cast<int>(i) % kScreenWidth, y = static_cast<int>(i) / kScreenWidth;
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  std::ostringstream os;
  if (n > 0) os << n << " pixels changed in (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
  int cn = 0, firstRow = 0, firstCol = 0;
  for (std::size_t i = 0; i < before.cells.size() && i < after.cells.size(); ++i) {
    if (before.cells[i] == after.cells[i]) continue;
    if (cn++ == 0)
      firstRow = static_cast<int>(i) / kTextCols + 1, firstCol = static_cast<int>(i) % kTextCols + 1;
  }
  if (cn > 0) {
    os << (n > 0 ? "; " : "") << cn << " text cells changed, first at row " << firstRow << " column "
       << firstCol;
    // The row as it was and as it is.
    const auto rowText = [&](const Snapshot& sn) {
      std::string t;
      for (int c = 0; c < kTextCols; ++c) {
        const std::uint8_t ch = sn.cells[static_cast<std::size_t>((firstRow - 1) * kTextCols + c)];
        t += ch >= 32 && ch < 127 ? static_cast<char>(ch) : '.';
      }
      return t;
    };
    if (before.cells.size() == after.cells.size())
      os << " (\"" << rowText(before) << "\" became \"" << rowText(after) << "\")";
  }
  return os.str();
}

// [SECTION] Feed

std::string scriptSpelling(const std::string& key) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"\r", "{Enter}"},    {"\x1b", "{Esc}"},    {"\b", "{Bksp}"},     {"\t", "{Tab}"},
      {" ", "{Space}"},     {"\x10", "{ctrl-P}"}, {"\x12", "{ctrl-R}"}, {"\x13", "{ctrl-S}"},
      {"\x19", "{ctrl-Y}"}, {"\x1a", "{ctrl-Z}"}, {"{", "{LBrace}"},    {"}", "{RBrace}"}};
  for (const auto& [k, name] : kNames)
    if (key == k) return name;
  if (key.size() == 2 && key[0] == '\0') {
    switch (key[1]) {
      case 72:
        return "{Up}";
      case 80:
        return "{Down}";
      case 77:
        return "{Right}";
      case 75:
        return "{Left}";
      case 83:
        return "{Del}";
      default:
        break;
    }
  }
  return key;  // the stream sends no other extended keys, no NUL and no line end
}

void Recorder::key(HeadlessPlatform& io, const std::string& k) {
  io.queueKey(k);
  script_ += scriptSpelling(k);
}

void Recorder::typed(HeadlessPlatform& io, const std::string& chars) {
  for (char c : chars) key(io, std::string(1, c));
}

void Recorder::repeat(HeadlessPlatform& io, const std::string& k, int count) {
  io.queueRepeat(k, count);
  std::string name = scriptSpelling(k);
  if (name.size() > 2 && name.front() == '{') name = name.substr(1, name.size() - 2);
  script_ += "{repeat " + name + " " + std::to_string(count) + "}";
}

void Recorder::fkey(HeadlessPlatform& io, int n) {
  io.queueFunctionKey(n);
  script_ += "{F" + std::to_string(n) + "}";
}

void Recorder::mouse(HeadlessPlatform& io, int dx, int dy, int buttons) {
  io.queueMouse(dx, dy, buttons);
  script_ += "{mouse " + std::to_string(dx) + " " + std::to_string(dy) + " " + std::to_string(buttons) + "}";
}

void Recorder::idle(HeadlessPlatform& io, int polls) {
  io.queueIdle(polls);
  script_ += "{idle " + std::to_string(polls) + "}";
}

std::string SoakPlatform::pollKey() {
  if (++stepPolls_ > hungPolls_)
    throw StepHung("still polling after " + std::to_string(hungPolls_) + " polls, the last " +
                   std::to_string(hungPolls_ - leavePolls_) + " of them fed Esc, Enter, \"$\" and values");
  for (;;) {
    if (inputExhausted()) {
      if (stepPolls_ > leavePolls_) leaving_ = true;
      if (!refill_(*this, leaving_)) {
        extraSeconds_ += kSecondsPerPoll;
        return "";
      }
    }
    try {
      return HeadlessPlatform::pollKey();
    } catch (const ScriptEnded&) {
      // The queue ran dry after items that take no poll (mouse motion):
      // the next item follows in the same poll.
    }
  }
}

// [SECTION] The stream of one seed

namespace {

const std::string kUpKey{'\0', 72}, kDownKey{'\0', 80}, kRightKey{'\0', 77}, kLeftKey{'\0', 75};

// Typed values that no user should type: huge, tiny, denormal, negative
// zero, malformed, longer than the field.
const char* const kAbsurdValues[] = {"1E300",
                                     "-1E300",
                                     "-0",
                                     "1E-320",
                                     "4.9E-324",
                                     "1E308",
                                     "9E999",
                                     "-9E999",
                                     "1E",
                                     "E5",
                                     "-",
                                     ".",
                                     "--1",
                                     "1.2.3",
                                     "0.0000000000000000000001",
                                     "123456789012345678901234567890123456789012345678901",
                                     "-99999999999999999999",
                                     "1E-9",
                                     "0",
                                     "00000000000000000000000000000001",
                                     "1e-310",
                                     "2E-5",
                                     "-1",
                                     "1E38",
                                     "3.4E38",
                                     "1E39",
                                     "65535",
                                     "32768",
                                     "-32769",
                                     "999999",
                                     "1000000",
                                     "7.0",
                                     "0.5"};

// Keys that end every modal command: "$" (the calculator, at its top
// level or after Enter has closed the field being typed), Esc (analyses),
// Enter (entry fields), a value that entry fields accept, "n" (the
// confirmations), "F" and 0 (the menu of "I", which only its letters leave).
const char* const kLeavingKeys[] = {"$", "\r", "$", "\x1b", "1", "\r", "0", "\r", "n", "F", "0", "\r"};

}  // namespace

const std::string& leavingKey(std::size_t i) {
  static const std::vector<std::string> keys(std::begin(kLeavingKeys), std::end(kLeavingKeys));
  return keys[i % keys.size()];
}

namespace {

class Stream {
 public:
  explicit Stream(unsigned seed) : rng_(seed) {}

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[uniform(0, static_cast<int>(N) - 1)];
  }
  bool chance(int perMille) { return uniform(0, 999) < perMille; }

  // Queues the next item of the stream.
  void next(HeadlessPlatform& io, Recorder& rec) {
    const int p = uniform(0, 999);
    if (p < 200) return commandKey(io, rec, true);
    if (p < 420) return commandKey(io, rec, false);
    if (p < 540) return rec.key(io, std::string(1, letter()));
    if (p < 640) return rec.key(io, std::string(1, "0123456789.-Ee+"[uniform(0, 14)]));
    if (p < 700) return rec.key(io, "\r");
    if (p < 725) return rec.key(io, "\x1b");
    if (p < 750) return rec.key(io, "\b");
    if (p < 800) return arrows(io, rec);
    if (p < 840) return rec.fkey(io, uniform(1, 10));
    if (p < 860) {  // drag with the left button, then release
      rec.mouse(io, uniform(-60, 60), uniform(-60, 60), 1);
      rec.idle(io, uniform(1, 3));
      return rec.mouse(io, 0, 0, 0);
    }
    if (p < 870) {  // right click: the start point follows on every pass while held
      rec.mouse(io, uniform(-5, 5), uniform(-5, 5), 2);
      rec.idle(io, uniform(1, 2));
      return rec.mouse(io, 0, 0, 0);
    }
    if (p < 905) {
      rec.typed(io, pick(kAbsurdValues));
      if (chance(700)) rec.key(io, "\r");
      return;
    }
    if (p < 935) return addElement(io, rec);
    if (p < 950) return rec.idle(io, uniform(1, 60));
    if (p < 970) {
      static const char kSpecial[] = {16, 18, 19, '$', '#', '!', 'W', '?', '=', 'U', 'I', 'T', 't', 'Y', '^'};
      return rec.key(io, std::string(1, pick(kSpecial)));
    }
    if (p < 985) return rec.key(io, " ");
    // Any byte but NUL and the line end.
    int b = uniform(1, 254);
    if (b >= 10) ++b;
    rec.key(io, std::string(1, static_cast<char>(b)));
  }

  void leavingKey(HeadlessPlatform& io, Recorder& rec) { rec.key(io, soak::leavingKey(leaveIndex_++)); }

 private:
  char letter() {
    const int i = uniform(0, 51);
    return static_cast<char>(i < 26 ? 'A' + i : 'a' + i - 26);
  }

  // A key of the command table as it stands: tuning keys (`tuning`) or the others.
  void commandKey(HeadlessPlatform& io, Recorder& rec, bool tuning) {
    std::vector<std::string_view> keys;
    for (const CommandEntry& e : commandTable())
      if ((e.arg != 0 || e.key == "+" || e.key == "-") == tuning) keys.push_back(e.key);
    const std::string k(keys[static_cast<std::size_t>(uniform(0, static_cast<int>(keys.size()) - 1))]);
    if (tuning && chance(150)) return rec.repeat(io, k, uniform(2, 40));  // a held key
    rec.key(io, k);
  }

  void arrows(HeadlessPlatform& io, Recorder& rec) {
    const std::string* const kArrows[] = {&kUpKey, &kDownKey, &kRightKey, &kLeftKey};
    const std::string& k = *kArrows[uniform(0, 3)];
    if (chance(300)) return rec.repeat(io, k, uniform(2, 80));
    rec.key(io, k);
  }

  // F8 with a kind, a value and what the kind asks for next, so that the
  // chain fills up and the tuning keys have elements to act on.
  void addElement(HeadlessPlatform& io, Recorder& rec) {
    if (chance(250)) rec.fkey(io, 9);  // a start point first
    rec.fkey(io, 8);
    const char kind = "ZLCTM"[uniform(0, 4)];
    rec.key(io, std::string(1, kind));
    static const char* const kValues[] = {"10", "50", "0.1", "22", "100", "3.3", "0.05", "470", "1"};
    rec.typed(io, std::string(pick(kValues)) + "\r");
    if (kind == 'Z') rec.typed(io, std::string(uniform(0, 1) ? "25" : "-40") + "\r");
    if (kind == 'T') {
      rec.typed(io, "50\r0.66\r");
      rec.typed(io, std::string(uniform(0, 1) ? "" : "0.1") + "\r");
      rec.key(io, std::string(1, "12345SP"[uniform(0, 6)]));
    } else if (kind != 'M') {
      rec.key(io, uniform(0, 1) ? "S" : "P");
    }
  }

  std::mt19937 rng_;
  std::size_t leaveIndex_ = 0;
};

// [SECTION] Checked commands

// A view or prompt started in a quiet moment with the keys that close it at
// once: afterwards the whole screen must be as before.
struct CheckedCommand {
  const char* name;
  bool (*available)(const ProgramState& st);
  void (*queue)(HeadlessPlatform& io, Recorder& rec, Stream& s);
  int ownColumn = -1;  // a pixel column the command is meant to draw (-1: none)
};

bool always(const ProgramState&) { return true; }

// F8 gets as far as its prompt (a start point is set, the list has room or
// an element is selected) and the prompt area has something to give back.
bool editorPrompts(const ProgramState& st) {
  return st.nodeGamma[0][2] != 0 && (st.elemCount < 8 || st.selElem != 9) && st.promptSaved == 1;
}
bool hasCommand(const char* key) { return findCommand(key) != nullptr; }

// Any key that is not y or Y, NUL or a line end: answers no, or closes a view.
std::string closingKey(Stream& s) {
  static const char* const kKeys[] = {"n", "x", "\x1b", "\r", "1", " ", "A", "?", "N", "$"};
  return s.pick(kKeys);
}

const CheckedCommand kChecked[] = {
    {"help \"?\"", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) { rec.key(io, "?"), rec.key(io, closingKey(s)); }},
    {"schematic \"=\"", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       rec.key(io, "=");
       std::string k = closingKey(s);
       rec.key(io, k);
     }},
    {"element parameters \"U\"", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) { rec.key(io, "U"), rec.key(io, closingKey(s)); }},
    {"\"r\" answered no", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) { rec.key(io, "r"), rec.key(io, closingKey(s)); }},
    {"\"q\" answered no", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) { rec.key(io, "q"), rec.key(io, closingKey(s)); }},
    {"\"q\" left unanswered", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream&) {
       rec.key(io, "q");
       rec.idle(io, 6000);  // past the blinking of the confirmation
     }},
    {"F8 with a refused kind", editorPrompts,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       rec.fkey(io, 8);
       rec.key(io, std::string(1, "qzlx1\x1b\r"[s.uniform(0, 6)]));
     }},
    {"F8 with an empty value", editorPrompts,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       rec.fkey(io, 8);
       rec.key(io, std::string(1, "ZLCTM"[s.uniform(0, 4)]));
       rec.key(io, "\r");
     }},
    {"calculator \"$\" opened and closed", [](const ProgramState&) { return hasCommand("$"); },
     [](HeadlessPlatform& io, Recorder& rec, Stream&) { rec.key(io, "$"), rec.key(io, "$"); }},
    {"ctrl-S cancelled", [](const ProgramState&) { return hasCommand("\x13"); },
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       rec.key(io, "\x13");
       rec.typed(io, s.uniform(0, 1) ? "0\r" : "\r");
     }},
    {"ctrl-R cancelled", [](const ProgramState&) { return hasCommand("\x12"); },
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       rec.key(io, "\x12");
       rec.typed(io, s.uniform(0, 1) ? "0\r" : "\r");
     }},
    // XOR drawings that come back to where they started. (The readout
    // keys "P" and "O" are no such pair: each readout nudges the reading
    // point it prints, so three turns round the modes can move a last digit.)
    {"grid key F1..F4 twice", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       const int n = s.uniform(1, 4);
       rec.fkey(io, n), rec.idle(io, 1), rec.fkey(io, n);
     }},
    {"hardcopy \"W\" declined or printed on the Epson", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       rec.key(io, "W");
       rec.key(io, s.uniform(0, 1) ? "E" : closingKey(s));
     }},
    // The laser picture marks its progress on the frame edge, column 471,
    // and draws the edge back in its own colour over whatever was there.
    {"hardcopy \"W\" printed on the laser printer", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       rec.key(io, "W"), rec.key(io, "H"), rec.key(io, s.uniform(0, 1) ? "G" : closingKey(s));
     },
     471},
    {"points per arc ctrl-P kept with 0, no element drawn",
     [](const ProgramState& st) { return st.elemCount == 0; },
     [](HeadlessPlatform& io, Recorder& rec, Stream& s) {
       rec.key(io, "\x10");
       rec.typed(io, s.uniform(0, 1) ? "0\r" : "\r");
     }},
    {"marked points \"^\" twice", always,
     [](HeadlessPlatform& io, Recorder& rec, Stream&) { rec.key(io, "^"), rec.key(io, "^"); }},
};

// [SECTION] Watchdog

// Counts progress (polls and passes); if none comes for the given time the
// run is reported as hung and the process ends: a loop that no longer polls
// can only be stopped from outside.
class Watchdog {
 public:
  Watchdog(int seconds, std::function<void()> onHang) : seconds_(seconds), onHang_(std::move(onHang)) {
    thread_ = std::thread([this] { watch(); });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void tick() { progress_.fetch_add(1, std::memory_order_relaxed); }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(m_);
    long last = -1;
    auto lastChange = std::chrono::steady_clock::now();
    while (!stop_) {
      cv_.wait_for(lock, std::chrono::seconds(1));
      const long now = progress_.load(std::memory_order_relaxed);
      if (now != last) {
        last = now;
        lastChange = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - lastChange > std::chrono::seconds(seconds_)) {
        onHang_();
        std::_Exit(3);
      }
    }
  }

  int seconds_;
  std::function<void()> onHang_;
  std::atomic<long> progress_{0};
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::thread thread_;
};

// [SECTION] Driver

struct SoakFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void writeConfig(const std::string& dir, const std::string& dataDir) {
  std::ofstream(dir + "/vtr.cfg") << "299.792, 20, \"" << dataDir << "/\", \"E\", 32, 32, 1, 2, 4, 56\n";
}

// One seed's run: programs started one after another on the same stream.
class Run {
 public:
  explicit Run(const Options& o) : o_(o), stream_(o.seed) {}

  Outcome go() {
    fs::create_directories(o_.dir);
    dataDir_ = (fs::absolute(fs::path(o_.dir)) / "data").string();
    fs::create_directories(dataDir_);
    writeConfig(o_.dir, dataDir_);
    if (!o_.picture.empty())
      fs::copy_file(o_.picture, o_.dir + "/vtr.pic", fs::copy_options::overwrite_existing);
    Outcome out;
    Watchdog dog(o_.watchdogSeconds, [this] {
      std::fprintf(stderr, "soak: seed %u hung at key %ld: no poll for %d s (%s)\n", o_.seed, f_.keys,
                   o_.watchdogSeconds, stepName_.c_str());
      writeReplay();
    });
    dog_ = &dog;
    try {
      while (f_.keys < o_.keys) runProgram();
    } catch (const StepHung& e) {
      out.failure = where() + ": " + stepName_ + " " + e.what();
    } catch (const SoakFailure& e) {
      out.failure = where() + ": " + e.what();
    } catch (const std::exception& e) {
      out.failure = where() + ": exception " + e.what();
    }
    dog_ = nullptr;
    out.figures = f_;
    if (!out.failure.empty()) {
      out.replayScript = writeReplay();
      out.failure += " (replay: vtr-replay --dir " + o_.dir + " " + out.replayScript + ")";
    }
    return out;
  }

 private:
  std::string where() const { return "seed " + std::to_string(o_.seed) + " key " + std::to_string(f_.keys); }

  std::string writeReplay() {
    const std::string file = o_.dir + "/replay-seed" + std::to_string(o_.seed) + ".keys";
    std::ofstream os(file);
    os << "# soak seed " << o_.seed << ": the keys since the program last started (key " << startKey_
       << "), up to key " << f_.keys << "\n";
    // A line of its own that cannot begin with "#".
    os << "{idle 0}" << rec_.script() << "\n";
    return file;
  }

  // One program from start-up to a confirmed "q" (or the end of the keys).
  void runProgram() {
    auto st = std::make_unique<ProgramState>();
    auto io = std::make_unique<SoakPlatform>(
        [this](SoakPlatform& p, bool leaving) { return refill(p, leaving); }, o_.leavePolls, o_.hungPolls);
    rec_.clear();
    startKey_ = f_.keys;
    ++f_.programStarts;
    cleanDataDir();
    step(*io, "start-up", [&] { startUp(*st, *io, o_.dir); });
    for (;;) {
      ++f_.newNetworks;
      step(*io, "new network", [&] { startNewNetwork(*st, *io); });
      check(*st, *io, true);
      for (;;) {
        if (f_.keys >= o_.keys) return;
        PassResult r = PassResult::Continue;
        if (quiet(*st, *io) && stream_.chance(o_.checkedPerMille)) {
          r = checkedCommand(*st, *io);
        } else if (quiet(*st, *io) && stream_.chance(o_.saveLoadPerMille)) {
          r = saveLoadCheck(*st, *io);
        } else if (quiet(*st, *io) && st->designHistory.undoSteps() > 0 &&
                   stream_.chance(o_.undoRedoPerMille)) {
          r = undoRedoCheck(*st, *io);
        } else {
          r = pass(*st, *io);
          if (!st->keyText.empty()) check(*st, *io, false);
        }
        if (r == PassResult::Quit) return;
        if (r == PassResult::NewNetwork) {
          st->reevalPending = 0;
          st->tuneLowest = 0;
          break;
        }
        if (f_.keys - lastClean_ > 5000) cleanDataDir();
      }
    }
  }

  template <class F>
  void step(SoakPlatform& io, const std::string& name, F&& f) {
    io.beginStep();
    stepName_ = name + " (from key " + std::to_string(f_.keys) + ")";
    f();
    f_.polls += io.stepPolls();
    if (io.leaving()) ++f_.leavingSent;
  }

  PassResult pass(ProgramState& st, SoakPlatform& io) {
    PassResult r = PassResult::Continue;
    step(io, "main-loop pass", [&] { r = runMainLoopPass(st, io); });
    ++f_.passes;
    return r;
  }

  bool refill(SoakPlatform& io, bool leaving) {
    if (dog_) dog_->tick();
    if (scripted_) {
      rec_.note("{idle 1}");  // served by the platform without queueing
      return false;
    }
    ++f_.keys;
    if (leaving) stream_.leavingKey(io, rec_);
    else stream_.next(io, rec_);
    return true;
  }

  // Nothing pending: no deferred evaluation or read-out, no function key,
  // no mouse button, nothing queued.
  static bool quiet(const ProgramState& st, SoakPlatform& io) {
    return st.reevalPending == 0 && st.cursorMoved == 0 && io.functionKeyMarks() == 0 &&
           io.readMouseButtons() == 0 && io.inputExhausted();
  }

  void check(ProgramState& st, SoakPlatform& io, bool screenToo) {
    ++f_.stateChecks;
    if (std::string f = stateFault(st); !f.empty()) throw SoakFailure(f);
    if (screenToo || ++sinceScreen_ >= o_.screenCheckEvery) {
      sinceScreen_ = 0;
      ++f_.screenChecks;
      if (std::string f = screenFault(st, io.display()); !f.empty()) throw SoakFailure(f);
    }
  }

  PassResult checkedCommand(ProgramState& st, SoakPlatform& io) {
    std::vector<const CheckedCommand*> open;
    for (const CheckedCommand& c : kChecked)
      if (c.available(st)) open.push_back(&c);
    const CheckedCommand& c =
        *open[static_cast<std::size_t>(stream_.uniform(0, static_cast<int>(open.size()) - 1))];
    Snapshot before = takeSnapshot(io.display());
    f_.keys += 1;
    c.queue(io, rec_, stream_);
    runScripted(st, io, c.name);
    ++f_.checkedCommands;
    check(st, io, true);
    Snapshot after = takeSnapshot(io.display());
    if (c.ownColumn >= 0) {
      for (int y = 0; y < kScreenHeight; ++y) {
        const auto i = static_cast<std::size_t>(y * kScreenWidth + c.ownColumn);
        after.pixels[i] = before.pixels[i];
      }
    }
    if (std::string d = snapshotDiff(before, after); !d.empty()) {
      writePng(io.display(), o_.dir + "/after-seed" + std::to_string(o_.seed) + ".png");
      throw SoakFailure(std::string(c.name) + " did not give the screen back: " + d);
    }
    return PassResult::Continue;
  }

  // Passes until the queued keys are taken; idle polls left over after
  // the command has closed are passes that do nothing.
  void runScripted(ProgramState& st, SoakPlatform& io, const std::string& name) {
    scripted_ = true;
    PassResult r = PassResult::Continue;
    for (int n = 0; n < 10000 && r == PassResult::Continue; ++n) {
      r = pass(st, io);
      if (io.inputExhausted()) break;
    }
    scripted_ = false;
    if (r != PassResult::Continue) throw SoakFailure(name + " left the main loop");
    if (!io.inputExhausted()) throw SoakFailure(name + " did not take the keys that close it");
  }

  // ctrl-S into a file of its own, ctrl-R of that file: the loaded state
  // saves every field as the file holds it.
  PassResult saveLoadCheck(ProgramState& st, SoakPlatform& io) {
    const std::string number = "999999";
    const std::string file = dataDir_ + "/" + number + ".vtr";
    std::error_code ec;
    fs::remove(file, ec);
    f_.keys += 1;
    rec_.key(io, "\x13");
    rec_.typed(io, number + "\r");
    runScripted(st, io, "ctrl-S " + number);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SoakFailure("ctrl-S " + number + " wrote no file");
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool startFollowsF0 = followsFrequency(st.zsMode);
    rec_.key(io, "\x12");
    rec_.typed(io, number + "\r");
    runScripted(st, io, "ctrl-R " + number);
    ++f_.saveLoadChecks;
    // Lines 6 and 7, the range of the next evaluation, are set anew by the
    // path the load draws. So is the start point (gamma on lines 17 and 18,
    // pixel on lines 20 and 21) when it follows f0: the load computes it
    // from the start impedance, and the saved one can be another point
    // ("I" "F" with file 0 puts it at the reading point and keeps the mode).
    std::vector<int> ignored{6, 7};
    if (startFollowsF0) ignored.insert(ignored.end(), {17, 18, 20, 21});
    if (std::string d = netFileDiff(saved, formatNetFile(st), ignored); !d.empty())
      throw SoakFailure("ctrl-S then ctrl-R did not give back the saved fields: " + d);
    check(st, io, true);
    return PassResult::Continue;
  }

  // ctrl-Z then ctrl-Y: the design the last step made comes back, and the
  // chart (path, markers, grids, cursor) is drawn as it was.
  PassResult undoRedoCheck(ProgramState& st, SoakPlatform& io) {
    const DesignSnapshot design = snapshotOf(st);
    const Snapshot before = takeSnapshot(io.display());
    f_.keys += 1;
    rec_.key(io, "\x1a");
    rec_.key(io, "\x19");
    runScripted(st, io, "ctrl-Z ctrl-Y");
    ++f_.undoRedoChecks;
    if (!(snapshotOf(st) == design)) throw SoakFailure("ctrl-Z then ctrl-Y did not give the design back");
    const Snapshot after = takeSnapshot(io.display());
    for (int y = kChartTop; y <= kChartBottom; ++y)
      for (int x = kChartLeft; x <= kChartRight; ++x) {
        const auto i = static_cast<std::size_t>(y * kScreenWidth + x);
        if (before.pixels[i] != after.pixels[i]) {
          writePng(io.display(), o_.dir + "/after-seed" + std::to_string(o_.seed) + ".png");
          throw SoakFailure("ctrl-Z then ctrl-Y did not give the chart back: pixel (" + std::to_string(x) +
                            ", " + std::to_string(y) + ") differs");
        }
      }
    check(st, io, true);
    return PassResult::Continue;
  }

  // Print jobs and net files of earlier keys go, so that a long run does
  // not fill the disk.
  void cleanDataDir() {
    lastClean_ = f_.keys;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataDir_, ec)) fs::remove_all(e.path(), ec);
  }

  const Options& o_;
  Stream stream_;
  Recorder rec_;
  Figures f_;
  Watchdog* dog_ = nullptr;
  std::string dataDir_;
  std::string stepName_;
  long startKey_ = 0;
  long lastClean_ = 0;
  int sinceScreen_ = 0;
  bool scripted_ = false;
};

}  // namespace

Outcome runSoak(const Options& opts) { return Run(opts).go(); }

}  // namespace vtr::soak
