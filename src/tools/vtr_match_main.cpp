// vtr-match: lists the networks that match a load to Z0 at f0 (L-sections,
// single stubs, quarter-wave transformers), ranks them by what they do over
// frequency as the workbench evaluates them, and writes each one as a net
// file that the workbench opens with ctrl-R and tunes with its keys.
//
//   vtr-match --z0 Z0 --f0 F0 (--load R,X | --load-file FILE.inp|FILE.s1p)
//             [--dir DIR] [--first N] [--line ZL,VF] [--e-series E6|E12|E24|E96]
//             [--band F1,F2] [--json] [--force] [-q | --quiet]
//
// Exit codes: 0 networks listed (or the load is already matched), 1 no
// network found, a net file or the listing could not be written, 2 bad input,
// 130 interrupted (Ctrl-C; no file of the run is left).
// Every file name is checked before the first file is written; when a file
// or the listing cannot be written, the files of the run are removed again
// (they are unusable without the listing that says which is which).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/atomic_file.h"
#include "core/c_number_text.h"
#include "core/number_reader.h"
#include "core/program_version.h"
#include "rf/e_series.h"
#include "rf/element_texts.h"
#include "rf/elements/registry.h"
#include "rf/load_table_file.h"
#include "rf/match_chain.h"
#include "rf/match_listing.h"
#include "rf/match_sweep.h"
#include "rf/matching_synthesis.h"
#include "rf/net_file_format.h"
#include "tools/command_line.h"
#include "tools/command_line_tool.h"
#include "tools/match_optimise.h"
#include "tools/net_file_numbers.h"
#include "tools/standard_output.h"
#include "tools/tool_interrupt.h"
#include "tools/tool_values.h"

namespace {

namespace fs = std::filesystem;
using namespace vtr;

// Turns a command line into a ranked list of matching networks, printed as a table or JSON and,
// with --dir, also written as numbered net files. main hands the whole command line to the
// optimiser when --optimise is present; otherwise parseArgs fills Options and run does the work.
// run loads the impedance, lets listMatches find and rank the networks, gives them file numbers,
// writes them and prints last, because the numbers are final only after writing. Options is
// read-only after parsing. The list of written paths belongs to main, so it outlives run however
// run ends.
constexpr const char* kUsage =
    "usage: vtr-match --z0 Z0 --f0 F0 (--load R,X | --load-file FILE) [OPTION]...\n"
    "Lists the networks that match the load R + jX (ohm) to Z0 (ohm) at f0 (MHz):\n"
    "every two-element L-section (one element where one suffices), single stubs\n"
    "and quarter-wave transformers, each swept with the workbench's evaluation for\n"
    "its bandwidth (SWR <= 2); --dir writes each as a net file N.vtr for ctrl-R.\n"
    "  --z0 Z0              reference impedance, ohm (> 0)\n"
    "  --f0 F0              operating frequency, MHz (> 0)\n"
    "  --load R,X           the load, ohm (R > 0)\n"
    "  --load-file FILE     the load, following f0, from .inp, .s1p or .s2p (port 2\n"
    "                       terminated); every Touchstone point kept\n"
    "  --port P             the port of a 2-port file: 1 (S11, default) or 2 (S22)\n"
    "  --line ZL,VF         line of stubs and sections: ohm, velocity factor (Z0,1)\n"
    "  --band F1,F2         also the worst SWR over F1..F2 MHz, and rank by it\n"
    "  --e-series E         round each L and C to E6, E12, E24 or E96 and show\n"
    "                       the SWR at f0 of the rounded network\n"
    "  --dir DIR            write the net files into DIR (else they are only listed)\n"
    "  --first N            the first file number (1..999999; with --force files\n"
    "                       there are replaced); default: the first free numbers\n"
    "  --json               print JSON instead of the table\n"
    "  -q, --quiet          no notes on standard error and no \"listed only\" line\n"
    "  --progress           with --optimise: its bar also off a terminal\n"
    "  -h, --help, --version  show this help or the version and exit\n"
    "  --optimise           ladders optimised over a band (see --optimise --help)\n"
    "Exit status: 0 done, 1 no network or file not written, 2 bad input, 130 Ctrl-C.\n";

// The usage text, the --first message and the message about missing free numbers spell this limit
// out as 999999, so a new value has to be carried into those texts too.
constexpr int kLastFileNumber = kLastNetFileNumber;

// Holds checked values once parseArgs has returned 0: z0, f0, lineOhm and velocityFactor are above
// 0, and exactly one of load and loadFile is set. The zeros here only stand in until then.
struct Options {
  double z0 = 0, f0 = 0;
  std::optional<Complex> load;
  std::string loadFile;
  // lineOhm stays 0 until the end of parseArgs, which copies z0 into it unless --line was given.
  double lineOhm = 0, velocityFactor = 1;
  bool lineGiven = false;
  std::optional<SweepBand> band;
  std::optional<ESeries> series;
  // The default lets the directory check in parseArgs run without a special case; whether anything
  // is written depends on dirGiven alone.
  std::string dir = ".";
  bool dirGiven = false;  // net files are written only into a named directory
  int port = 1;
  // Empty means that run looks for free numbers itself; a value fixes the numbers to first, first
  // + 1 and so on.
  std::optional<int> first;
  bool force = false;
  bool json = false;
  bool quiet = false, progress = false;
};

// Hides vtr::badInput inside this namespace so that callers give only the problem; they return the
// result directly as the exit code.
int badInput(const std::string& problem) { return vtr::badInput("vtr-match", problem); }

// Parses the command line; 0, or the exit code to end with (-1: done, exit 0).
int parseArgs(int argc, char** argv, Options& o) {
  // Options that need conversion are collected as text first, so the checks below can quote what
  // was typed. The load file name needs none and goes straight into Options.
  std::string z0, f0, load, dir, port, first, line, series, band;
  CommandLine cl("vtr-match", kUsage);
  cl.plainProblems(" (see vtr-match --help)");
  const std::pair<const char*, std::string*> valued[] = {
      {"--z0", &z0},     {"--f0", &f0},       {"--load", &load}, {"--load-file", &o.loadFile},
      {"--dir", &dir},   {"--first", &first}, {"--line", &line}, {"--e-series", &series},
      {"--band", &band}, {"--port", &port}};
  for (const auto& [name, text] : valued) cl.value(name, *text);
  cl.flag("--json", o.json);
  cl.flag("--force", o.force);
  cl.flag("-q,--quiet", o.quiet);
  cl.flag("--progress", o.progress);
  // An empty result means parsing goes on. A finished parse with code 0 becomes -1, because 0
  // already tells main to carry on with the run.
  if (const std::optional<int> done = cl.parse(argc, argv)) return *done == 0 ? -1 : *done;
  // The values in the order of the help.
  const auto bad = [](const char* name, const std::string& v, const std::string& wants) {
    return badInput(std::string(name) + " wants " + wants + ": " + v);
  };
  // An option given an empty text counts as not given, so it ends in the "is missing" message
  // further down rather than in a complaint about its value.
  const bool z0Given = !z0.empty(), f0Given = !f0.empty();
  // Returns 0 on success and the exit code otherwise, so each caller can return a nonzero result
  // as it is. out is written only for an accepted number: "--f0 0" is refused and leaves f0
  // untouched.
  const auto positive = [&bad](const char* name, const std::string& text, double& out) {
    const auto n = vtr::wholeNumber(text);
    if (!n || *n <= 0) return bad(name, text, "a number above 0");
    out = *n;
    return 0;
  };
  if (z0Given) {
    if (const int e = positive("--z0", z0, o.z0)) return e;
  }
  if (f0Given) {
    if (const int e = positive("--f0", f0, o.f0)) return e;
  }
  if (!load.empty()) {
    // Only the resistance is limited; the reactance may have either sign, so "50,-20" becomes 50 -
    // j20 ohm.
    const auto p = argumentPair(load);
    if (!p || p->first <= 0) return bad("--load", load, "R,X with R above 0");
    o.load = Complex{p->first, p->second};
  }
  if (!port.empty()) {
    // The comparison is on the text, so a spelling such as "1.0" is refused although it has the
    // same value.
    if (port != "1" && port != "2") return bad("--port", port, "1 or 2");
    o.port = port == "1" ? 1 : 2;
  }
  if (!line.empty()) {
    const auto p = argumentPair(line);
    if (!p || p->first <= 0 || p->second <= 0) return bad("--line", line, "ZL,VF, both above 0");
    o.lineOhm = p->first;
    o.velocityFactor = p->second;
    o.lineGiven = true;
  }
  if (!band.empty()) {
    const auto p = argumentPair(band);
    // Equal edges are allowed, which makes the band a single frequency; "7.2,7" is refused because
    // the edges are not swapped.
    if (!p || p->first <= 0 || p->second < p->first) return bad("--band", band, "F1,F2 with 0 < F1 <= F2");
    o.band = SweepBand{p->first, p->second};
  }
  if (!series.empty()) {
    o.series = eSeriesByName(series);
    if (!o.series) return bad("--e-series", series, "E6, E12, E24 or E96");
  }
  if (!dir.empty()) {
    o.dir = dir;
    o.dirGiven = true;
  }
  if (!first.empty()) {
    const auto n = vtr::wholeNumber(first);
    // The range is tested before the cast to int further down, so the cast cannot overflow. The
    // floor comparison turns away fractions such as 2.5.
    if (!n || *n < 1 || *n > kLastFileNumber || *n != std::floor(*n))
      return bad("--first", first, "a whole number 1..999999");
    o.first = static_cast<int>(*n);
  }
  // Missing and conflicting options are looked at only after every given value has been checked,
  // so a malformed value is reported ahead of a missing option.
  if (!z0Given) return badInput("--z0 is missing (see vtr-match --help)");
  if (!f0Given) return badInput("--f0 is missing (see vtr-match --help)");
  if (o.load && !o.loadFile.empty()) return badInput("--load and --load-file exclude each other");
  if (!o.load && o.loadFile.empty())
    return badInput("--load or --load-file is missing (see vtr-match --help)");
  // Tests the value and not whether the option was given, so "--port 1" together with --load
  // passes as the default.
  if (o.port != 1 && o.loadFile.empty()) return badInput("--port goes with --load-file");
  std::error_code ec;
  // The overload with an error code does not throw; a path that cannot be examined gives false and
  // ends in the same message as one that is no directory.
  if (!fs::is_directory(o.dir, ec)) return badInput("--dir is not a directory: " + o.dir);
  // Replacing makes sense only for numbers the user chose; automatic numbering looks for free ones
  // and has nothing to replace.
  if (o.force && !o.first) return badInput("--force goes with --first N");
  if (o.first && !o.dirGiven) return badInput("--first goes with --dir DIR (without it nothing is written)");
  // Has to come after z0 is known to be given, since z0 is the default line impedance.
  if (!o.lineGiven) o.lineOhm = o.z0;
  return 0;
}

// One listed network with what the sweep found, and its file.
struct Listed : ListedMatch {
  // 0 means that no file belongs to the network. Real numbers start at 1, so printTable can leave
  // the name blank and printJson can write null on that test alone.
  int fileNumber = 0;
};

std::string fileName(int n) { return netFileName(n); }

// Infinities are spelled out here, before the general number formatting is reached; an SWR can be
// infinite when the match is lost.
std::string num(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return vtr::generalText(v);
}

// The sign is printed apart from the number, hence the absolute value: a reactance of -20 gives "-
// j" followed by 20, not "+ j-20".
std::string complexText(Complex z) { return num(z.re) + (z.im < 0 ? " - j" : " + j") + num(std::abs(z.im)); }

// resize both pads and cuts, so the three parts fill exactly 5, 16 and 40 characters. The result
// is always 61 wide, which lines up the rounded value that printTable appends.
std::string elementText(const ElementValues& e) {
  std::string t = elementKindText(e) + " " + elementConnectionText(e);
  t.resize(5, ' ');
  std::string v = num(e.value) + " " + std::string(elementUnit(e));
  v.resize(16, ' ');
  std::string role(elementRole(e));
  if (isKind<TransmissionLine>(e.kind)) role += " (" + num(e.aux0) + " ohm, vf " + num(e.aux1) + ")";
  role.resize(40, ' ');
  return t + v + role;
}

// An edge beyond a Touchstone load's data rests on its held end point.
std::string bandText(const MatchResponse& r, const MatchLoad& load) {
  // An open side means the edge found is only a bound. With lowOpen and edges 6.5 and 7.5 the text
  // starts "<6.5 .. 7.5 MHz", and the width gets a ">" because the true band is at least that
  // wide.
  std::string t = (r.lowOpen ? "<" : "") + num(r.bandLowMhz) + " .. " + (r.highOpen ? ">" : "") +
                  num(r.bandHighMhz) + " MHz, width " + (r.lowOpen || r.highOpen ? ">" : "") +
                  num(r.bandwidthMhz()) + " MHz";
  if (load.measured) {
    // The comparisons are strict, so an edge exactly on the first or last data point counts as
    // inside. Fixed loads and table loads have no measured data and skip this remark.
    const bool low = r.bandLowMhz<load.measured->lowMhz(), high = r.bandHighMhz> load.measured->highMhz();
    if (low || high) {
      t += std::string("; ") +
           (low && high ? "both edges lie"
            : low       ? "the lower edge lies"
                        : "the upper edge lies") +
           " outside the load data (" + num(load.measured->lowMhz()) + " .. " +
           num(load.measured->highMhz()) + " MHz)";
    }
  }
  return t;
}

// Prints the list in the order it arrives and numbers it by position, so the ranking must be
// complete before the call. p.loadOhm must already hold the load at f0.
void printTable(const Options& o, const MatchProblem& p, const MatchLoad& load,
                const std::vector<Listed>& list) {
  // The c_str() of the joined file name text points into a temporary, which lives until the end of
  // this full expression; moving it into a const char* variable first would leave that pointer
  // dangling.
  std::printf("Z0 %s ohm, f0 %s MHz, load %s ohm%s\n", num(p.z0Ohm).c_str(), num(p.f0Mhz).c_str(),
              complexText(p.loadOhm).c_str(),
              o.loadFile.empty() ? "" : (" (" + o.loadFile + " at f0)").c_str());
  std::printf("stubs and line sections on %s ohm, velocity factor %s\n", num(p.lineOhm).c_str(),
              num(p.velocityFactor).c_str());
  std::printf("%zu network%s, ranked by %s\n", list.size(), list.size() == 1 ? "" : "s",
              o.band ? "the worst SWR in the band" : "bandwidth (SWR <= 2)");
  int rank = 0;
  for (const Listed& l : list) {
    std::printf("\n%2d  %-11s %-14s nodal Q %-9s loaded Q %-9s SWR at f0 %s\n", ++rank,
                l.fileNumber > 0 ? fileName(l.fileNumber).c_str() : "",
                std::string(matchFamilyName(l.solution.family)).c_str(), num(l.response.nodalQ).c_str(),
                num(l.response.loadedQ()).c_str(), num(swrOf(l.response.gammaAtF0)).c_str());
    std::printf("    SWR <= 2: %s\n", bandText(l.response, load).c_str());
    // worstSwr may be set only when a band was asked for, because the lines below read o.band
    // without testing it.
    if (l.response.worstSwr) {
      std::printf("    worst SWR %s in %s .. %s MHz\n", num(*l.response.worstSwr).c_str(),
                  num(o.band->lowMhz).c_str(), num(o.band->highMhz).c_str());
    }
    for (std::size_t k = 0; k < l.solution.chain.size(); ++k) {
      const ElementValues& e = l.solution.chain[k];
      std::string line = "    " + std::to_string(k + 1) + "  " + elementText(e);
      // rounded runs parallel to chain, so index k names the same element in both. Elements that
      // are not rounded, as roundedToSeries tells, get no series value.
      if (o.series && roundedToSeries(e)) {
        line += std::string(eSeriesName(*o.series)) + " " + num(l.rounded[k].value) + " " +
                std::string(elementUnit(e));
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      std::printf("%s\n", line.c_str());
    }
    // The summary is limited to the two families named here; printJson writes its counterpart for
    // every network once a series is chosen.
    if (o.series &&
        (l.solution.family == MatchFamily::LSection || l.solution.family == MatchFamily::SingleElement)) {
      std::printf("    %s values: SWR %s at f0\n", std::string(eSeriesName(*o.series)).c_str(),
                  num(l.roundedSwr).c_str());
    }
  }
}

// Infinite values (an SWR of a lost match) become null.
nlohmann::json finite(double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(); }

// Writes the same results as printTable as one document. Top-level keys that do not apply are kept
// and set to null, since a default-constructed json is null, so a reader finds the same top-level
// keys in each listing with solutions.
void printJson(const Options& o, const MatchProblem& p, const MatchLoad& load,
               const std::vector<Listed>& list) {
  using nlohmann::json;
  json out;
  out["z0_ohm"] = p.z0Ohm;
  out["f0_mhz"] = p.f0Mhz;
  out["load_ohm"] = {{"r", p.loadOhm.re}, {"x", p.loadOhm.im}};
  out["load_file"] = o.loadFile.empty() ? json() : json(o.loadFile);
  out["line"] = {{"impedance_ohm", p.lineOhm}, {"velocity_factor", p.velocityFactor}};
  out["band_mhz"] = o.band ? json::array({o.band->lowMhz, o.band->highMhz}) : json();
  out["e_series"] = o.series ? json(std::string(eSeriesName(*o.series))) : json();
  // Tells this document apart from the short one that run prints for a load that needs no network,
  // where the same key is true.
  out["matched"] = false;
  json sols = json::array();
  int rank = 0;
  for (const Listed& l : list) {
    json s;
    s["rank"] = ++rank;
    s["file"] = l.fileNumber > 0 ? json(fileName(l.fileNumber)) : json();
    // The path is built from the directory as given on the command line, so it is relative
    // whenever --dir was.
    s["path"] = l.fileNumber > 0 ? json((fs::path(o.dir) / fileName(l.fileNumber)).string()) : json();
    s["family"] = std::string(matchFamilyName(l.solution.family));
    json elems = json::array();
    for (std::size_t k = 0; k < l.solution.chain.size(); ++k) {
      const ElementValues& e = l.solution.chain[k];
      json j = {{"kind", elementKindText(e)},
                {"connection", elementConnectionText(e)},
                {"role", std::string(elementRole(e))},
                {"value", e.value},
                {"unit", std::string(elementUnit(e))}};
      if (isKind<TransmissionLine>(e.kind)) {
        j["line_impedance_ohm"] = e.aux0;
        j["velocity_factor"] = e.aux1;
      }
      // Unlike the top-level keys, this one is left out, not set to null, when the element has no
      // rounded value.
      if (o.series && roundedToSeries(e)) j["e_series_value"] = l.rounded[k].value;
      elems.push_back(j);
    }
    s["elements"] = elems;
    s["swr_f0"] = finite(swrOf(l.response.gammaAtF0));
    // The Q values do not pass through finite(); the library's dump writes a number that is not
    // finite as null anyway.
    s["nodal_q"] = l.response.nodalQ;
    s["loaded_q"] = l.response.loadedQ();
    s["band"] = {{"low_mhz", l.response.bandLowMhz},
                 {"high_mhz", l.response.bandHighMhz},
                 {"width_mhz", l.response.bandwidthMhz()},
                 {"low_open", l.response.lowOpen},
                 {"high_open", l.response.highOpen}};
    // The two outside-data keys exist only for measured loads, so a reader must allow for their
    // absence.
    if (load.measured) {
      // An edge beyond a Touchstone load's data rests on its held end point.
      s["band"]["low_outside_data"] = l.response.bandLowMhz < load.measured->lowMhz();
      s["band"]["high_outside_data"] = l.response.bandHighMhz > load.measured->highMhz();
    }
    s["worst_swr"] = l.response.worstSwr ? finite(*l.response.worstSwr) : json();
    if (o.series) s["e_series_swr_f0"] = finite(l.roundedSwr);
    sols.push_back(s);
  }
  out["solutions"] = sols;
  std::printf("%s\n", out.dump(2).c_str());
}

// The run; `written` receives the net files it wrote, which main removes
// again when the run fails (Stopped on Ctrl-C).
int run(const Options& o, std::vector<std::string>& written, const StopCheck& stop) {
  // loadOhm is left unset here, because the load at f0 is known only after listMatches has
  // evaluated it.
  MatchProblem p;
  p.z0Ohm = o.z0;
  p.f0Mhz = o.f0;
  p.lineOhm = o.lineOhm;
  p.velocityFactor = o.velocityFactor;
  // Declared outside the branch on purpose: load.table may point into this object, which therefore
  // has to live as long as load is used, down to the writing of the net files.
  ToolLoad file;
  MatchLoad load;
  if (o.load) {
    load.fixedOhm = *o.load;
  } else {
    // An empty text means success; any other is the problem to report, and ends the run as bad
    // input.
    const std::string problem = readLoadFileForTool(o.loadFile, o.port, file, nullptr, stop);
    if (!problem.empty()) return badInput(problem);
    for (const std::string& note : file.notes)
      if (!o.quiet) std::fprintf(stderr, "vtr-match: %s\n", note.c_str());
    if (file.measured) {
      load.measured = file.measured;
      std::optional<std::pair<double, double>> band;
      if (o.band) band = std::pair{o.band->lowMhz, o.band->highMhz};
      const AskedFrequencies asked = askedFrequencies(*file.measured, p.f0Mhz, band);
      const std::string note = outsideDataText(*file.measured, o.loadFile, asked);
      // Only a request wholly classed as Outside ends the run. For any other reach the note is a
      // warning, which --quiet suppresses.
      if (asked.reach == DataReach::Outside) return badInput(note);
      if (!note.empty() && !o.quiet) std::fprintf(stderr, "vtr-match: %s\n", note.c_str());
    } else {
      load.table = &file.table;
      load.tableRows = file.rows;
    }
  }
  MatchListing listing = listMatches(p, load, o.band, o.series);
  // From here on the messages, both printers and the net files can use p.loadOhm; anything that
  // reads it has to stay below this line.
  p.loadOhm = listing.loadAtF0;
  if (!listing.loadUsable) {
    return badInput("the load at f0 has no resistance above 0: " + complexText(p.loadOhm) + " ohm");
  }
  if (const std::string problem = unformedLoadProblem(load, p.z0Ohm, p.f0Mhz); !problem.empty())
    return badInput(o.loadFile + ": " + problem);
  // Comes after both checks of the load, so an unusable load is never reported as matched. It
  // returns before the --dir handling, so no file is written for a matched load.
  if (listing.matched) {
    if (o.json) {
      nlohmann::json out = {{"z0_ohm", p.z0Ohm},
                            {"f0_mhz", p.f0Mhz},
                            {"load_ohm", {{"r", p.loadOhm.re}, {"x", p.loadOhm.im}}},
                            {"matched", true},
                            {"solutions", nlohmann::json::array()}};
      std::printf("%s\n", out.dump(2).c_str());
    } else {
      std::printf("the load %s ohm is already matched to Z0 = %s ohm at f0; no network needed\n",
                  complexText(p.loadOhm).c_str(), num(p.z0Ohm).c_str());
    }
    return 0;
  }

  std::vector<Listed> list;
  // Each network is moved into the base part of a Listed, with fileNumber left at 0. The entries
  // of listing.networks must not be read afterwards.
  for (ListedMatch& m : listing.networks) list.push_back(Listed{std::move(m)});
  if (list.empty()) {
    std::fprintf(stderr, "vtr-match: no matching network found for %s ohm\n", complexText(p.loadOhm).c_str());
    return 1;
  }

  const int count = static_cast<int>(list.size());
  // Without a named directory the file numbers stay 0, which is how the printers know that nothing
  // was written.
  if (!o.dirGiven) {
    if (o.json) {
      printJson(o, p, load, list);
    } else {
      printTable(o, p, load, list);
      if (!o.quiet) std::printf("\nlisted only: --dir DIR writes each network as a net file N.vtr there\n");
    }
    return 0;
  }
  const std::optional<int> first = o.first ? o.first : firstFreeNetFiles(o.dir, count);
  // The last number needed is first + count - 1: three networks from 999998 would end at 1000000,
  // past a limit of 999999, and are refused before anything is written.
  if (!first || *first + count - 1 > kLastFileNumber) {
    return badInput("no " + std::to_string(count) + " file numbers free up to 999999 in " + o.dir);
  }
  std::vector<std::string> paths;
  // This pass only plans and checks names. It is kept apart from the writing loop so that a name
  // already taken is found while the directory is still unchanged.
  for (int i = 0; i < count; ++i) {
    list[static_cast<std::size_t>(i)].fileNumber = *first + i;
    paths.push_back((fs::path(o.dir) / fileName(*first + i)).string());
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing; a plain exists() would follow it and call the name free.
    if (!o.force && fs::exists(fs::symlink_status(paths.back(), ec))) {
      return badInput(paths.back() + " exists (--force replaces it)");
    }
  }
  const std::vector<std::string> inputs =
      o.loadFile.empty() ? std::vector<std::string>{} : std::vector<std::string>{o.loadFile};
  // The load file and all planned paths are checked together before the first write, so a refusal
  // here leaves no net file behind.
  if (const std::string problem = outputNamesProblem(inputs, paths); !problem.empty())
    return badInput(problem);
  for (int i = 0; i < count; ++i) {
    // Asked once per file, so Ctrl-C takes effect between two writes. The exception leaves run,
    // while the paths written so far stay in main's list.
    stop.throwIfRequested();
    Listed& l = list[static_cast<std::size_t>(i)];
    std::string error;
    // Without --force no file is replaced, not even one that appeared
    // since the names were checked; with fresh numbers such a number is
    // passed over.
    const std::string text = chainDesignNetFile(matchChainModel(p, load, l.solution.chain), p.f0Mhz);
    // With automatic numbering each number follows the one really used before it. If 5, 6 and 7
    // were planned and 6 has been taken meanwhile, the second file becomes 7 and the third starts
    // from 8 instead of colliding with it.
    if (i > 0 && !o.first) l.fileNumber = list[static_cast<std::size_t>(i) - 1].fileNumber + 1;
    const std::string path = writeNumberedNetFile(o.dir, l.fileNumber, !o.first, o.force, text, error);
    if (path.empty()) {
      std::fprintf(stderr, "vtr-match: cannot write %s: %s\n", paths[static_cast<std::size_t>(i)].c_str(),
                   error.c_str());
      return kExitNotWritten;
    }
    // What to remove on a failure: the file itself, where a link led
    // (never a device or FIFO the listing went into).
    const OutputTarget target = outputTarget(path);
    // Recorded only after a successful write, so a failed run removes just files that it wrote
    // itself.
    if (target.kind == OutputTarget::Kind::File) written.push_back(target.path);
  }
  // Printing waits until the loop is done, because the loop may have changed the file numbers that
  // both printers show.
  if (o.json) {
    printJson(o, p, load, list);
  } else {
    printTable(o, p, load, list);
  }
  return 0;
}

}  // namespace

// Chooses between the two modes, then runs the listing and cleans up after it when it fails.
int main(int argc, char** argv) {
  // Looked for at any position and before normal parsing, because parseArgs does not register
  // --optimise; the optimiser gets the untouched arguments and parses them itself.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--optimise") return runMatchOptimise(argc, argv);
  }
  Options o;
  const int parsed = parseArgs(argc, argv, o);
  // -1 stands for a request that parsing already answered, such as --help; the exit code then
  // comes from the check of standard output.
  if (parsed == -1) return stdoutWritten("vtr-match", 0);
  if (parsed != 0) return parsed;
  // Lives here and not in run, so the paths are still known when run ends early through an
  // exception.
  std::vector<std::string> written;
  const int code =
      runInterruptibly("vtr-match", written, [&](const StopCheck& stop) { return run(o, written, stop); });
  // An interrupted run is left out because runInterruptibly was given the same list. For other
  // failures the result of remove is ignored, so a file that is already gone does not change the
  // exit code.
  if (code != kExitDone && code != kExitInterrupted) {
    for (const std::string& path : written) std::remove(path.c_str());
  }
  return code;
}
