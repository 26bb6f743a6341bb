// Touchstone reader: one pass over the lines, comments cut at "!" (and read
// for a port impedance), keywords in brackets, the option line, data lines
// of 3 (1-port) or 9 (2-port) numbers and a 2-port's noise rows of 5.
#include "rf/touchstone_file.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <vector>

#include "core/c_number_text.h"
#include "core/number_reader.h"

namespace vtr {

namespace {

using Cx = std::complex<double>;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The white-space separated words of a line, into `words` (reused).
void wordsOf(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
}

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  wordsOf(line, words);
  return words;
}

// A finite decimal number filling the whole word ("+" allowed in front).
// The one number reader of this file.
std::optional<double> numberOf(std::string_view word) { return wholeNumber(word); }

enum class Parameter { S, Y, Z };
enum class Format { MA, DB, RI };

struct Options {
  double mhzPerUnit = 1000;  // GHz
  Parameter parameter = Parameter::S;
  Format format = Format::MA;
  double reference = 50;
  bool referenceGiven = false;  // R in the option line
};

// Reads the option line's words after "#"; returns an error text or "".
std::string readOptions(const std::vector<std::string_view>& words, Options& o) {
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
      o.referenceGiven = true;
      ++i;
    } else if (w == "H" || w == "G") {
      return "only S, Y or Z data describe a load";
    } else {
      return "unknown option " + std::string(words[i]);
    }
  }
  return "";
}

// The pair of numbers of a data line as a complex value.
Cx complexOf(Format f, double a, double b) {
  if (f == Format::RI) return Cx{a, b};
  const double mag = f == Format::DB ? std::pow(10.0, a / 20) : a;
  const double rad = b * (std::numbers::pi / 180);
  return Cx{mag * std::cos(rad), mag * std::sin(rad)};
}

// How many ports the numbers of a file's data lines describe: per frequency
// one line for 1 and 2 ports, else N*ceil(N/4) lines (a matrix row starts a
// line, at most four pairs each), holding 1 + 2N^2 numbers, the first line
// 1 + 2N^2 for 1 and 2 ports, else 1 + 2 min(N, 4). 0 when no count
// fits. Only asked when a line does not hold what the file claims.
int portsOfData(std::string_view text) {
  std::vector<std::size_t> counts;
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (const std::size_t bang = line.find('!'); bang != std::string_view::npos) line = line.substr(0, bang);
    wordsOf(line, words);
    if (words.empty() || words[0][0] == '#' || words[0][0] == '[') continue;
    if (!numberOf(words[0])) continue;
    counts.push_back(words.size());
  }
  if (counts.empty()) return 0;
  std::size_t total = 0;
  for (std::size_t c : counts) total += c;
  for (std::size_t n = 1; n <= 99; ++n) {
    const std::size_t linesPer = n <= 2 ? 1 : n * ((n + 3) / 4), numbersPer = 1 + 2 * n * n;
    if (counts[0] != (n <= 2 ? numbersPer : 1 + 2 * std::min<std::size_t>(n, 4))) continue;
    if (counts.size() % linesPer == 0 && total == counts.size() / linesPer * numbersPer)
      return static_cast<int>(n);
  }
  return 0;
}

class Reader {
 public:
  Reader(std::string_view text, int ports, int port, const StopCheck& stop)
      : text_(text), port_(port), stop_(stop) {
    data_.ports = ports == 0 ? 1 : ports;
  }

  TouchstoneData run() {
    if (data_.ports > 2) {
      data_.refusedPorts = data_.ports;
      fail(0, portsText(data_.ports));
      return std::move(data_);
    }
    std::size_t pos = 0;
    while (pos <= text_.size() && !ended_) {
      const std::size_t nl = text_.find('\n', pos);
      const std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
      if (++lineNo_ % kLinesPerCheck == 0) stop_.throwIfRequested();
      if (!line(text_.substr(pos, end - pos))) return std::move(data_);  // refused
      if (nl == std::string_view::npos) break;
      pos = nl + 1;
    }
    if (pendingReference_) fail(0, "[Reference] without a value");
    else if (data_.load.points.empty()) fail(0, "no data points");
    else if (expectedPoints_ >= 0 && static_cast<double>(data_.load.points.size()) != expectedPoints_)
      fail(0, "[Number of Frequencies] does not match the data");
    else if (port_ > data_.ports) fail(0, "port " + std::to_string(port_) + " asked of a 1-port file");
    else finishReference();
    return std::move(data_);
  }

 private:
  static std::string portsText(int n) {
    return "a " + std::to_string(n) + "-port file: only 1- and 2-port files describe a load";
  }
  void fail(int line, std::string why) {
    data_.load.points.clear();
    data_.error = std::move(why);
    data_.errorLine = line;
  }
  bool refuse(std::string why) {
    fail(lineNo_, std::move(why));
    return false;
  }

  // No R in the option line and no [Reference]: a field solver that did not
  // renormalise its data gives the port impedance in a comment, one a
  // frequency. S data are referred to each point's own impedance; Z and Y
  // data (version 1, normalised) to the first one's real part.
  void finishReference() {
    data_.load.referenceOhm = options_.reference;
    const bool needsNoReference = options_.parameter == Parameter::S || version_ == 1;
    if (options_.referenceGiven || referenceKeyword_ || !notRenormalized_ || impedances_.empty() ||
        !needsNoReference)
      return;
    for (std::size_t k = 0; k < impedances_.size(); ++k) {
      const Cx z = impedances_[k];
      // Power waves need Re Zp > 0; a reactive Zp (a port below cut-off)
      // leaves no load to read.
      if (!(z.real() > 0) || !std::isfinite(z.real()) || !std::isfinite(z.imag())) {
        fail(impedanceLines_[k], "a port impedance needs a finite, positive real part");
        return;
      }
    }
    const double r0 = impedances_.front().real();
    data_.load.referenceOhm = r0;
    data_.referenceFromComment = true;
    data_.commentLowOhm = data_.commentHighOhm = r0;
    if (options_.parameter != Parameter::S) return;
    auto& points = data_.load.points;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const Cx zp = impedances_[std::min(k, impedances_.size() - 1)];
      data_.commentLowOhm = std::min(data_.commentLowOhm, zp.real());
      data_.commentHighOhm = std::max(data_.commentHighOhm, zp.real());
      if (zp == Cx{r0, 0}) continue;
      data_.referencePerPoint = true;
      // Gamma at R0 of Z = (S Zp + conj(Zp))/(1 - S), written without Z so
      // that S = 1 (an open) gives 1:
      //   Gamma = (S (Zp + R0) + conj(Zp) - R0)/(S (Zp - R0) + conj(Zp) + R0).
      // The denominator is never 0 for |S| <= 1 with Re Zp, R0 > 0.
      const Cx s{points[k].gamma.re, points[k].gamma.im};
      Cx g = (s * (zp + r0) + std::conj(zp) - r0) / (s * (zp - r0) + std::conj(zp) + r0);
      if (std::abs(g) > 1) g /= std::abs(g);  // rounding of a point on the rim
      points[k].gamma = Complex{g.real(), g.imag()};
    }
  }

  // A comment's text: "not renormalized" and "Port Impedance <re> <im> ..."
  // (a pair a port, the first number glued to the word where the columns
  // of an export run together; one number alone is a real impedance).
  void comment(std::string_view text) {
    const std::string u = upper(text);
    if (u.find("NOT RENORMALIZED") != std::string::npos) notRenormalized_ = true;
    const std::size_t at = u.find("PORT IMPEDANCE");
    if (at == std::string::npos || inNoise_ || inNoiseRows_) return;
    std::vector<double> values;
    for (std::string_view w : wordsOf(text.substr(at + 14))) {
      const auto v = numberOf(w);
      if (!v) break;
      values.push_back(*v);
    }
    if (values.empty()) return;
    const std::size_t pair = 2 * static_cast<std::size_t>(port_ - 1);
    Cx z{values[0], values.size() >= 2 ? values[1] : 0.0};
    if (values.size() >= pair + 2) z = Cx{values[pair], values[pair + 1]};
    impedances_.push_back(z);
    impedanceLines_.push_back(lineNo_);
  }

  // One line; false when it refuses the file.
  bool line(std::string_view text) {
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
      comment(text.substr(bang + 1));
      text = text.substr(0, bang);
    }
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    text.remove_prefix(i);
    if (text.empty()) return true;
    const bool first = !seenContent_;
    seenContent_ = true;
    if (text[0] == '[') return keyword(text, first);
    if (inInformation_ || inNoise_) return true;
    if (text[0] == '#') return optionLine(text.substr(1));
    wordsOf(text, words_);
    if (pendingReference_) return reference(words_);
    return dataLine(words_);
  }

  bool keyword(std::string_view text, bool first) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return refuse("keyword without ]");
    const std::string name = upper(text.substr(1, close - 1));
    const auto args = wordsOf(text.substr(close + 1));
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
      if (!n || *n < 1 || *n > 1E6 || *n != std::floor(*n)) return refuse("bad [Number of Ports]");
      if (*n > 2) {
        data_.refusedPorts = static_cast<int>(*n);
        return refuse(portsText(data_.refusedPorts));
      }
      data_.ports = static_cast<int>(*n);
      return true;
    }
    if (name == "NUMBER OF FREQUENCIES") {
      const auto n = args.size() == 1 ? numberOf(args[0]) : std::nullopt;
      if (!n || *n < 1 || *n != std::floor(*n)) return refuse("bad [Number of Frequencies]");
      expectedPoints_ = *n;
      return true;
    }
    if (name == "REFERENCE") {
      pendingReference_ = true;
      return args.empty() ? true : reference(args);
    }
    if (name == "NETWORK DATA") {
      networkData_ = true;
      return true;
    }
    if (name == "NOISE DATA") {
      inNoise_ = true;  // two-port noise parameters: nothing for a load
      data_.noiseSkipped = true;
      return true;
    }
    if (name == "MIXED-MODE ORDER") return refuse("mixed-mode data is not a load");
    // [Two-Port Data Order] (S12 and S21 change places, S11 and S22 stay),
    // [Matrix Format], [Number of Noise Frequencies] and later additions
    // say nothing a load needs.
    return true;
  }

  bool optionLine(std::string_view text) {
    if (optionSeen_) return true;  // only the first option line counts
    if (!data_.load.points.empty()) return refuse("option line after the data");
    optionSeen_ = true;
    const double keywordReference = options_.reference;
    const std::string why = readOptions(wordsOf(text), options_);
    if (!why.empty()) return refuse(why);
    if (referenceKeyword_) options_.reference = keywordReference;  // [Reference] wins
    return true;
  }

  bool reference(const std::vector<std::string_view>& words) {
    // A 2-port's [Reference] gives one resistance a port: the port's own.
    const std::size_t k = words.size() == 2 && data_.ports == 2 ? static_cast<std::size_t>(port_ - 1) : 0;
    const auto r =
        words.size() == 1 || (words.size() == 2 && data_.ports == 2) ? numberOf(words[k]) : std::nullopt;
    if (!r || *r <= 0) return refuse("[Reference] needs one positive resistance a port");
    options_.reference = *r;
    pendingReference_ = false;
    referenceKeyword_ = true;
    return true;
  }

  // Why a line does not hold one point: a file of another port count says so.
  bool wrongCount() {
    const int found = portsOfData(text_);
    if (found > 2) {
      data_.refusedPorts = found;
      return refuse(portsText(found));
    }
    if (found == 2 && data_.ports == 1)
      return refuse("2-port data (9 numbers a line): a 2-port file is read as N.s2p");
    if (found == 1 && data_.ports == 2)
      return refuse("1-port data (3 numbers a line): a 1-port file is read as N.s1p");
    return refuse(data_.ports == 1 ? "a 1-port point needs 3 numbers" : "a 2-port point needs 9 numbers");
  }

  // The load's Gamma from the numbers of the line after the frequency.
  Cx gammaOf(const double* v) const {
    const Cx n11 = complexOf(options_.format, v[0], v[1]);
    // Normalised Z or Y: version 1 stores them so; version 2 in ohm and siemens.
    const double r0 = options_.reference;
    const auto normalised = [&](Cx c) {
      if (version_ == 1 || options_.parameter == Parameter::S) return c;
      return options_.parameter == Parameter::Z ? c / r0 : c * r0;
    };
    const Cx one{1, 0};
    if (data_.ports == 1) {
      const Cx c = normalised(n11);
      if (options_.parameter == Parameter::S) return c;
      if (options_.parameter == Parameter::Z) return (c - one) / (c + one);
      return (one - c) / (one + c);
    }
    const Cx a = normalised(n11), b = normalised(complexOf(options_.format, v[2], v[3])),
             c = normalised(complexOf(options_.format, v[4], v[5])),
             d = normalised(complexOf(options_.format, v[6], v[7]));
    if (options_.parameter == Parameter::S) return port_ == 1 ? a : d;
    const Cx p11 = port_ == 1 ? a : d, p22 = port_ == 1 ? d : a, cross = b * c;
    if (options_.parameter ==
        Parameter::Z)  // S11 = ((z11 - 1)(z22 + 1) - z12 z21)/((z11 + 1)(z22 + 1) - z12 z21)
      return ((p11 - one) * (p22 + one) - cross) / ((p11 + one) * (p22 + one) - cross);
    // S11 = ((1 - y11)(1 + y22) + y12 y21)/((1 + y11)(1 + y22) - y12 y21)
    return ((one - p11) * (one + p22) + cross) / ((one + p11) * (one + p22) - cross);
  }

  // A version 1 2-port's noise parameters follow its data: rows of 5
  // numbers (frequency, NFmin dB, |Gamma opt|, its angle, Rn normalised),
  // the first at a frequency not above the last network frequency.
  bool startsNoiseBlock(const std::vector<std::string_view>& words) const {
    if (data_.ports != 2 || version_ != 1 || words.size() != 5 || data_.load.points.empty()) return false;
    const auto f = numberOf(words[0]);
    return f && *f * options_.mhzPerUnit <= data_.load.points.back().fMhz;
  }

  bool noiseRow(const std::vector<std::string_view>& words) {
    if (words.size() != 5) return refuse("a noise-parameter row needs 5 numbers");
    for (std::string_view w : words) {
      if (!numberOf(w)) return refuse("not a number: " + std::string(w));
    }
    return true;
  }

  bool dataLine(const std::vector<std::string_view>& words) {
    if (version_ == 2 && !networkData_) return refuse("data before [Network Data]");
    if (!inNoiseRows_ && startsNoiseBlock(words)) {
      inNoiseRows_ = true;
      data_.noiseSkipped = true;
    }
    if (inNoiseRows_) return noiseRow(words);
    const std::size_t count = data_.ports == 1 ? 3 : 9;
    if (words.size() != count) return wrongCount();
    double v[9];
    for (std::size_t k = 0; k < count; ++k) {
      const auto n = numberOf(words[k]);
      if (!n) return refuse("not a number: " + std::string(words[k]));
      v[k] = *n;
    }
    const double f = v[0] * options_.mhzPerUnit;
    if (!std::isfinite(f) || f < 0) return refuse("bad frequency");
    auto& points = data_.load.points;
    if (!points.empty() && !(f > points.back().fMhz)) return refuse("frequencies must rise");
    Cx g = gammaOf(v + 1);
    const double mag = std::abs(g);
    if (!std::isfinite(g.real()) || !std::isfinite(g.imag()))
      return refuse("no finite reflection coefficient");
    if (mag > kGammaClampBound) {
      return refuse("|S| = " + generalText(mag) + " is above " + fixedText(kGammaClampBound, 2) +
                    ": no passive load");
    }
    if (mag > 1) {
      g /= mag;  // its phase kept
      // Rounding in a conversion is no calibration noise worth a count.
      if (mag > 1 + 1E-9) ++data_.clampedPoints;
    }
    points.push_back(MeasuredPoint{f, Complex{g.real(), g.imag()}});
    return true;
  }

  // Lines between two checks of the stop request (about a millisecond).
  static constexpr int kLinesPerCheck = 4096;

  std::string_view text_;
  int port_ = 1;
  const StopCheck& stop_;
  TouchstoneData data_;
  Options options_;
  std::vector<std::string_view> words_;
  int lineNo_ = 0;
  int version_ = 1;
  double expectedPoints_ = -1;
  std::vector<Cx> impedances_;       // the port's impedance of each "Port Impedance" comment
  std::vector<int> impedanceLines_;  // and the line it stands on
  bool notRenormalized_ = false;
  bool seenContent_ = false, optionSeen_ = false, networkData_ = false;
  bool inInformation_ = false, inNoise_ = false, pendingReference_ = false, ended_ = false;
  bool inNoiseRows_ = false;  // version 1: the rows after the network data are noise parameters
  bool referenceKeyword_ = false;
};

}  // namespace

int portsOfFileName(std::string_view name) {
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return 0;
  const std::string ext = upper(name.substr(dot + 1));
  if (ext.size() < 3 || ext.front() != 'S' || ext.back() != 'P') return 0;
  const std::string digits = ext.substr(1, ext.size() - 2);
  if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  const int n = std::atoi(digits.c_str());
  return n >= 1 ? n : 0;
}

TouchstoneData parseTouchstone(std::string_view text, int ports, int port, const StopCheck& stop) {
  if (port < 1) port = 1;
  return Reader(text, ports, port, stop).run();
}

}  // namespace vtr
