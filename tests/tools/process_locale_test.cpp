// Numbers do not follow the process locale: a host program (Python after
// locale.setlocale, a GUI toolkit) may set one with a decimal comma, and
// every number formatted or read (screen texts, net files, the scripts'
// designs, listings and messages) must stay what it is in the C locale,
// bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/c_number_text.h"
#include "core/number_format.h"
#include "core/number_reader.h"
#include "core/regular_file.h"
#include "rf/load_model.h"
#include "tools/response_plot.h"
#include "tools/script_design.h"
#include "tools/smith_plot.h"

namespace vtr {
namespace {

std::string bits(double v) {
  char buf[24];
  *std::to_chars(buf, buf + sizeof buf - 1, std::bit_cast<std::uint64_t>(v), 16).ptr = '\0';
  return std::string(buf) + ' ';
}

ElementValues element(char kind, double value, char connection, double a0 = 0, double a1 = 0, double a2 = 0) {
  return {static_cast<double>(kind), value, static_cast<double>(connection), a0, a1, a2};
}

// An SVG file's text without the numbers of Cairo's surfaces, which count
// the surfaces the process has made.
std::string svgText(const std::string& path) {
  std::string text = readRegularFile(path, 1 << 24).bytes;
  const std::string key = "id=\"surface";
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
    std::size_t end = at + key.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    text.erase(at + key.size(), end - at - key.size());
  }
  return text;
}

std::string designText(const ScriptDesign& d) {
  std::string t = d.netFileText();
  for (const ElementValues& e : d.elements())
    for (const double v : {e.kind, e.value, e.connection, e.aux0, e.aux1, e.aux2}) t += bits(v);
  const Complex g = d.startGamma();
  t += bits(g.re) + bits(g.im) + '\n';
  const std::vector<double> f = {60, 95, 100, 105, 170};
  std::vector<Complex> gamma(f.size());
  d.evaluation().inputGammas(f.data(), gamma.data(), f.size(), 1);
  for (const Complex& z : gamma) t += bits(z.re) + bits(z.im);
  return t + '\n';
}

// Everything the checks compare, as one text.
std::string numbersAndDesigns() {
  std::string t;
  // The program's own number texts and the C library forms.
  const double values[] = {0,       -0.0,    0.5, -0.25, 0.0875, 31.8,  4.7,
                           123.456, 9.99996, 1e6, 1e-5,  1e20,   -1e23, 2.5e-300};
  const char* const pictures[] = {"+#.####^^^^", "+###.##", "#######.####", "##.#", "+#.###^^^^"};
  for (const double v : values) {
    t += plainDecimal(v) + '|' + plainDecimalSingle(static_cast<float>(v)) + '|';
    for (const char* p : pictures) t += formatPicture(p, v) + '|';
    t += bits(listNudge(static_cast<float>(v))) + bits(digitNudge(v, 6, 1.0002)) + bits(readoutNudge(v));
    t += generalText(v) + '|' + generalText(v, 17) + '|' + signedGeneralText(v) + '|' + fixedText(v, 4) +
         '|' + scientificText(v, 6) + '\n';
  }
  // JSON as the tools and the state dumps write and read it.
  const nlohmann::json json = {{"value", 0.0875}, {"list", {31.8, -2.5e-7, 1e21}}};
  t += json.dump() + bits(nlohmann::json::parse(json.dump())["value"].get<double>()) + '\n';
  // The reader, by each rule set.
  const char* const texts[] = {"0.0875",    "31.8",  "-.25",   "1E+020", "2.5D-3",
                               " 4 7 . 5 ", "1e999", "1e-999", "3,5"};
  for (const char* s : texts) {
    t += bits(valueOfText(s)) + bits(valueOfFileItem(s));
    const auto n = wholeNumber(s);
    t += (n ? bits(*n) : "none ") + '\n';
  }
  // A design as the module builds it, its net file read back, a load model.
  ScriptDesign d;
  d.setStart({'I', 'X', 25, -30});
  d.setElements({element('L', 0.0875, 'S'), element('C', 31.8, 'P'), element('T', 0.3, '3', 75, 0.66, 0.5)});
  t += designText(d) + designText(ScriptDesign::fromNetFileText(d.netFileText(), "design.vtr"));
  std::string error;
  if (const auto m = parseLoadModel("parallel:R=100.5,C=30.25p", error)) t += loadModelText(*m) + '\n';
  t += error;
  // The listing of matching networks and of the broadband optimiser.
  MatchOptions match;
  match.loadOhm = Complex{25, -30};
  match.eSeries = "E12";
  const MatchDesigns listed = matchDesigns(match);
  for (const ListedMatch& m : listed.listing.networks) t += bits(m.response.gammaAtF0) + bits(m.roundedSwr);
  for (const ScriptDesign& n : listed.designs) t += n.netFileText();
  for (const ScriptDesign& n : listed.roundedDesigns) t += n.netFileText();
  OptimiseOptions opt;
  opt.o.f1Mhz = 90.5;
  opt.o.f2Mhz = 110.5;
  opt.o.threads = 1;
  opt.topologies = {"LS,CP"};
  opt.loadModel = "series:R=25.5,C=53.5p";
  const OptimiseDesigns best = optimiseDesigns(opt);
  for (const BroadbandNetwork& n : best.result.networks) {
    t += bits(n.worstSwr);
    for (const double v : n.values) t += bits(v);
  }
  for (const ScriptDesign& n : best.designs) t += n.netFileText();
  // The plots as SVG: our labels and Cairo's own numbers.
  ResponsePlot response;
  response.title = "design.vtr";
  response.fMhz = {90.5, 100, 110.5};
  response.returnLossDb = {9.5, 30.25, 8.75};
  response.swr = {2.01, 1.06, 2.15};
  SmithPlot smith;
  smith.title = response.title;
  smith.fMhz = response.fMhz;
  smith.gamma = {{0.25, -0.125}, {0.01, 0.02}, {-0.125, 0.3}};
  smith.f0Mhz = 100;
  smith.gammaAtF0 = smith.gamma[1];
  // Named by the process: test runs of other builds may share the folder.
  const std::string stem = ::testing::TempDir() + "vtr_locale_" + std::to_string(::getpid());
  const std::string responsePath = stem + "_response.svg", smithPath = stem + "_smith.svg";
  t += writeResponsePlot(response, responsePath, error) ? svgText(responsePath) : error;
  t += writeSmithPlot(smith, smithPath, error) ? svgText(smithPath) : error;
  std::remove(responsePath.c_str());
  std::remove(smithPath.c_str());
  // A refused value's message.
  try {
    const std::vector<double> bad = {100, -2.5};
    checkFrequencies(bad.data(), bad.size());
  } catch (const ScriptError& e) {
    t += e.what();
  }
  return t;
}

// Sets a locale for the C library and for C++ streams while it lives.
class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) {
    set_ = std::setlocale(LC_ALL, name) != nullptr;
    if (set_) std::locale::global(std::locale(name));
  }
  ~ProcessLocale() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
  }
  bool set() const { return set_; }

 private:
  bool set_ = false;
};

TEST(ProcessLocale, NumbersAndDesignsAreThoseOfTheCLocale) {
  const std::string expected = numbersAndDesigns();
  for (const char* name : {"it_IT.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(name);
    const ProcessLocale locale(name);
    if (!locale.set()) GTEST_SKIP() << "the locale " << name << " is not installed (Debian: locales-all)";
    // The locale is in force: the C library writes a decimal comma.
    char comma[16];
    std::snprintf(comma, sizeof comma, "%g", 0.5);
    ASSERT_STREQ(comma, "0,5");
    EXPECT_EQ(numbersAndDesigns(), expected);
  }
}

}  // namespace
}  // namespace vtr
