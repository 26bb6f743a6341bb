// Touchstone 1-port reader: one pass over the lines, comments cut at "!",
// keywords in brackets, the option line, and data lines of three numbers.
#include "editing/touchstone_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace vtr {

namespace {

// Newlines are missing from this set because Reader::run already splits at them; the carriage
// return is in it so that lines ending in CR LF leave no stray character on their last word.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The white-space separated words of a line.
std::vector<std::string_view> wordsOf(std::string_view line) {
  // The words are views into the caller's text, not copies, so they are good only while that text
  // lives.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A finite decimal number filling the whole word ("+" allowed in front).
std::optional<double> numberOf(std::string_view word) {
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  if (word.empty() || word[0] == '+') return std::nullopt;
  // Plain decimal characters only (no hex, inf or nan words); strtod reads
  // them in the "C" locale the program runs in. (strtod rather than the
  // floating-point from_chars, which not every C++ library has.)
  if (word.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return std::nullopt;
  // strtod needs a terminating zero, which a view into the middle of a line does not have, hence
  // the copy.
  const std::string text(word);
  char* end = nullptr;
  errno = 0;
  // The character filter still lets through words such as "1-2"; strtod stops after the 1 there,
  // so end falls short of the word's end and the word is refused.
  const double v = std::strtod(text.c_str(), &end);
  // Out of range (overflow or underflow) is no number, as before.
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}

enum class Parameter { S, Y, Z };
enum class Format { MA, DB, RI };

struct Options {
  double mhzPerUnit = 1000;  // GHz
  Parameter parameter = Parameter::S;
  Format format = Format::MA;
  double reference = 50;
};

// Reads the option line's words after "#"; returns an error text or "".
std::string readOptions(const std::vector<std::string_view>& words, Options& o) {
  // The words may come in any order, and a later one overrides an earlier one of the same kind.
  // Fields not named keep the defaults of Options.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string w = upper(words[i]);
    if (w == "HZ") o.mhzPerUnit = 1E-6;
    else if (w == "KHZ") o.mhzPerUnit = 1E-3;
    else if (w == "MHZ") o.mhzPerUnit = 1;
    else if (w == "GHZ") o.mhzPerUnit = 1E3;
    else if (w == "S") o.parameter = Parameter::S;
    else if (w == "Y") o.parameter = Parameter::Y;
    else if (w == "Z") o.parameter = Parameter::Z;
    else if (w == "MA") o.format = Format::MA;
    else if (w == "DB") o.format = Format::DB;
    else if (w == "RI") o.format = Format::RI;
    else if (w == "R") {
      const auto r = i + 1 < words.size() ? numberOf(words[i + 1]) : std::nullopt;
      if (!r || *r <= 0) return "R needs a positive resistance";
      o.reference = *r;
      // Steps over the resistance just read; otherwise the loop would take "75" of "R 75" for an
      // unknown option.
      ++i;
    } else if (w == "H" || w == "G") {
      return "only S, Y or Z data describe a load";
    } else {
      return "unknown option " + std::string(words[i]);
    }
  }
  return "";
}

struct Cx {
  double re, im;
};

// The pair of numbers of a data line as a complex value.
Cx complexOf(Format f, double a, double b) {
  if (f == Format::RI) return Cx{a, b};
  // In DB form -20 gives 10^(-20/20) = 0.1. The angle is in degrees in both DB and MA form.
  const double mag = f == Format::DB ? std::pow(10.0, a / 20) : a;
  const double rad = b * (std::numbers::pi / 180);
  return Cx{mag * std::cos(rad), mag * std::sin(rad)};
}

// R + jX in ohm of one data value.
Cx impedanceOf(const Options& o, int version, Cx c) {
  // For S = 0.5 + j0 and R0 = 50, d is 0.25 and R = 50 * 0.75 / 0.25 = 150 ohm. S = 1 makes d
  // zero; the result is then not finite, and dataLine refuses it instead of a test here.
  const double r0 = o.reference;
  if (o.parameter == Parameter::S) {
    const double u = c.re, v = c.im;
    const double d = (1 - u) * (1 - u) + v * v;
    return Cx{r0 * (1 - (u * u + v * v)) / d, 2 * r0 * v / d};
  }
  if (o.parameter == Parameter::Z) return version == 1 ? Cx{c.re * r0, c.im * r0} : c;
  // Y: in version 1 normalised, y = Y*R0
  const Cx y = version == 1 ? Cx{c.re / r0, c.im / r0} : c;
  // The reciprocal is the conjugate over the squared magnitude: 0.02 siemens gives m = 0.0004 and
  // 0.02 / 0.0004 = 50 ohm. Y = 0 divides zero by zero, which dataLine catches.
  const double m = y.re * y.re + y.im * y.im;
  return Cx{y.re / m, -y.im / m};
}

// Holds the parse state from line to line. An object serves one run only: run moves data_ out, and
// neither the flags nor the line counter are reset.
class Reader {
 public:
  TouchstoneData run(std::string_view text) {
    std::size_t pos = 0;
    // With <=, an empty text or one ending in a newline yields one more empty line, which line()
    // accepts without effect.
    while (pos <= text.size() && !ended_) {
      const std::size_t nl = text.find('\n', pos);
      const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
      ++lineNo_;
      if (!line(text.substr(pos, end - pos))) return std::move(data_);  // refused
      if (nl == std::string_view::npos) break;
      pos = nl + 1;
    }
    if (pendingReference_) fail(0, "[Reference] without a value");
    else if (data_.points.empty()) fail(0, "no data points");
    else if (expectedPoints_ >= 0 && static_cast<double>(data_.points.size()) != expectedPoints_)
      fail(0, "[Number of Frequencies] does not match the data");
    else data_.referenceOhm = options_.reference;
    return std::move(data_);
  }

 private:
  void fail(int line, std::string why) {
    // Points read before the bad line are dropped, so a refused file never hands over part of its
    // data.
    data_.points.clear();
    data_.error = std::move(why);
    data_.errorLine = line;
  }
  bool refuse(std::string why) {
    fail(lineNo_, std::move(why));
    return false;
  }

  // One line; false when it refuses the file.
  bool line(std::string_view text) {
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos)
      text = text.substr(0, bang);
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    text.remove_prefix(i);
    if (text.empty()) return true;
    // Blank and comment lines have returned by now, so they may stand before [Version] without
    // breaking its rule of coming first.
    const bool first = !seenContent_;
    seenContent_ = true;
    // Keywords go before the skipping below, since [End Information] must be seen inside the block
    // it closes.
    if (text[0] == '[') return keyword(text, first);
    if (inInformation_ || inNoise_) return true;
    if (text[0] == '#') return optionLine(text.substr(1));
    if (pendingReference_) return reference(wordsOf(text));
    return dataLine(wordsOf(text));
  }

  bool keyword(std::string_view text, bool first) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return refuse("keyword without ]");
    const std::string name = upper(text.substr(1, close - 1));
    const auto args = wordsOf(text.substr(close + 1));
    // Inside the information block every other keyword is ignored, even [End] or [Version].
    if (inInformation_) {
      if (name == "END INFORMATION") inInformation_ = false;
      return true;
    }
    if (name == "VERSION") {
      if (!first) return refuse("[Version] must come first");
      const auto v = args.size() == 1 ? numberOf(args[0]) : std::nullopt;
      if (!v || *v < 2 || *v >= 3) return refuse("unknown [Version]");
      version_ = 2;
      return true;
    }
    if (name == "END") {
      ended_ = true;
      return true;
    }
    if (name == "BEGIN INFORMATION") {
      inInformation_ = true;
      return true;
    }
    if (name == "NUMBER OF PORTS") {
      const auto n = args.size() == 1 ? numberOf(args[0]) : std::nullopt;
      if (!n || *n != 1) return refuse("not a 1-port file");
      return true;
    }
    if (name == "NUMBER OF FREQUENCIES") {
      const auto n = args.size() == 1 ? numberOf(args[0]) : std::nullopt;
      if (!n || *n < 1 || *n != std::floor(*n)) return refuse("bad [Number of Frequencies]");
      expectedPoints_ = *n;
      return true;
    }
    if (name == "REFERENCE") {
      // Set before the arguments are looked at: with none on this line, the next content line is
      // read as the value, and reference() clears the flag.
      pendingReference_ = true;
      return args.empty() ? true : reference(args);
    }
    if (name == "NETWORK DATA") {
      networkData_ = true;
      return true;
    }
    if (name == "NOISE DATA") {
      inNoise_ = true;  // two-port noise parameters: nothing for a load
      return true;
    }
    if (name == "MIXED-MODE ORDER") return refuse("mixed-mode data is not a 1-port load");
    // [Two-Port Data Order], [Matrix Format], [Number of Noise Frequencies]
    // and later additions say nothing a 1-port load needs.
    return true;
  }

  bool optionLine(std::string_view text) {
    if (optionSeen_) return true;  // only the first option line counts
    // Points are converted as they are read, so those already stored used the default unit, format
    // and resistance and could not be corrected now.
    if (!data_.points.empty()) return refuse("option line after the data");
    optionSeen_ = true;
    // readOptions may overwrite the resistance, so the value from an earlier [Reference] is kept
    // to be put back.
    const double keywordReference = options_.reference;
    const std::string why = readOptions(wordsOf(text), options_);
    if (!why.empty()) return refuse(why);
    if (referenceKeyword_) options_.reference = keywordReference;  // [Reference] wins
    return true;
  }

  bool reference(const std::vector<std::string_view>& words) {
    const auto r = words.size() == 1 ? numberOf(words[0]) : std::nullopt;
    if (!r || *r <= 0) return refuse("[Reference] needs one positive resistance");
    options_.reference = *r;
    pendingReference_ = false;
    referenceKeyword_ = true;
    return true;
  }

  bool dataLine(const std::vector<std::string_view>& words) {
    if (version_ == 2 && !networkData_) return refuse("data before [Network Data]");
    if (words.size() != 3) return refuse("a 1-port point needs 3 numbers");
    double v[3];
    for (int k = 0; k < 3; ++k) {
      const auto n = numberOf(words[static_cast<std::size_t>(k)]);
      if (!n) return refuse("not a number: " + std::string(words[static_cast<std::size_t>(k)]));
      v[k] = *n;
    }
    // 2.4 in GHz becomes 2.4 * 1000 = 2400 MHz. The product can overflow although the number
    // itself was finite, so it is tested again.
    const double f = v[0] * options_.mhzPerUnit;
    if (!std::isfinite(f) || f < 0) return refuse("bad frequency");
    // Written as "not greater" so that a repeated frequency is refused as well as a falling one.
    if (!data_.points.empty() && !(f > data_.points.back().fMhz))
      return refuse("frequencies must rise");
    const Cx z = impedanceOf(options_, version_, complexOf(options_.format, v[1], v[2]));
    if (!std::isfinite(z.re) || !std::isfinite(z.im)) return refuse("no finite impedance");
    data_.points.push_back(TouchstonePoint{f, z.re, z.im});
    return true;
  }

  TouchstoneData data_;
  Options options_;
  int lineNo_ = 0;
  int version_ = 1;
  // -1 means that no [Number of Frequencies] was given and the count is not checked.
  double expectedPoints_ = -1;
  bool seenContent_ = false, optionSeen_ = false, networkData_ = false;
  bool inInformation_ = false, inNoise_ = false, pendingReference_ = false, ended_ = false;
  bool referenceKeyword_ = false;
};

}  // namespace

TouchstoneData parseTouchstone(std::string_view text) { return Reader().run(text); }

}  // namespace vtr
