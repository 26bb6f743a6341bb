// vtr-match --optimise: options, listing and net files of the broadband
// optimiser.
#include "tools/match_optimise.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/atomic_file.h"
#include "core/c_number_text.h"
#include "core/number_reader.h"
#include "rf/broadband_optimiser.h"
#include "rf/element_kinds.h"
#include "rf/match_sweep.h"
#include "rf/matching_synthesis.h"
#include "rf/net_file_format.h"
#include "tools/command_line.h"
#include "tools/command_line_tool.h"
#include "tools/net_file_numbers.h"
#include "tools/progress_bar.h"
#include "tools/standard_output.h"
#include "tools/tool_interrupt.h"
#include "tools/tool_values.h"

namespace vtr {

// The defaults and limits told here are kept elsewhere: parse enforces ranges such as 1..8 parts,
// and the option structures hold the defaults. A change to one needs the other.
const char* const kOptimiseUsage =
    "usage: vtr-match --optimise --z0 Z0 --band F1,F2\n"
    "         (--load R,X | --load-file FILE | --load-model MODEL) [OPTION]...\n"
    "The ladders of lumped parts with the smallest worst SWR over F1..F2 (MHz).\n"
    "  --band F1,F2         the band, 0 < F1 < F2 MHz\n"
    "  --load-model MODEL   series:R=..,L=..,C=.. or parallel:R=..,L=..,C=..; R in\n"
    "                       ohm, L in H, C in F, with p, n, u or m: parallel:R=1,C=3p\n"
    "  --max-elements N     ladders of 1..N parts, every order (default 4, max 8)\n"
    "  --topology LIST      only these: LS,CP,.. from the load side; several by /\n"
    "  --q-l QL, --q-c QC   unloaded Q at f0: series R = X(f0)/Q, fixed in frequency\n"
    "  --e-series E         values moved to E6, E12, E24 or E96 by a discrete search\n"
    "  --tol L,C            tolerances in percent: the Monte Carlo yield\n"
    "  --copies K           copies for the yield (default 2000)\n"
    "  --swr-limit S        limit of the band edges and of the yield (default 2)\n"
    "  --rank swr|yield     rank by the worst SWR (default) or by the yield\n"
    "  --f0 F0              f0 of the net files and of Q (default: band centre)\n"
    "  --port P             the port of a 2-port load file: 1 (S11) or 2 (S22)\n"
    "  --dir DIR            write each listed network as a net file N.vtr there\n"
    "  --first N [--force]  the first file number (default: the first free run);\n"
    "                       --force replaces files there\n"
    "  --threads N          worker threads (default 0: all cores)\n"
    "  --json               print JSON instead of the table\n"
    "  -q, --quiet          no notes, no bar; --progress: the bar off a terminal too\n"
    "Exit status: 0 done, 1 a file not written, 2 bad input, 130 interrupted.\n";

namespace {

namespace fs = std::filesystem;

int bad(const std::string& problem) { return badInput("vtr-match", problem); }

// What parse collects and run works on. The optimiser's own settings go straight into `o`; the
// rest concerns the load's source, the files and the output. run completes `o` with the load that
// it reads from a file, so it takes the structure as non-const.
struct Cli {
  BroadbandOptions o;
  std::optional<Complex> load;
  std::string loadFile, loadModel;
  std::optional<std::string> dir;
  std::optional<int> first;
  int port = 1;
  bool json = false;
  bool force = false;
  bool quiet = false, progress = false;
  // `o` holds these as plain numbers that cannot show whether they were given, so the required
  // options are tracked apart.
  bool bandGiven = false, z0Given = false;
};

// 0, or the exit code (-1: help or version shown).
int parse(int argc, char** argv, Cli& c) {
  // Each value is first taken as text. An empty text means that the option was not given, which is
  // unambiguous because CommandLine refuses an option with an empty value.
  std::string z0, band, f0, load, dir, first, maxParts, topology, qL, qC, series, tol, copies, swrLimit, rank,
      threads, port;
  // Registered only so that --optimise itself is not told as an unknown option; the value is not
  // read afterwards.
  bool optimise = false;
  CommandLine cl("vtr-match", kOptimiseUsage);
  // An unknown --foo then reads "vtr-match: unknown option --foo with --optimise (see vtr-match
  // --help)".
  cl.plainProblems(" with --optimise (see vtr-match --help)");
  // The valued options, in the order in which their values are checked.
  const std::pair<const char*, std::string*> given[] = {{"--z0", &z0},
                                                        {"--band", &band},
                                                        {"--f0", &f0},
                                                        {"--load", &load},
                                                        {"--port", &port},
                                                        {"--load-model", &c.loadModel},
                                                        {"--dir", &dir},
                                                        {"--first", &first},
                                                        {"--max-elements", &maxParts},
                                                        {"--topology", &topology},
                                                        {"--q-l", &qL},
                                                        {"--q-c", &qC},
                                                        {"--e-series", &series},
                                                        {"--tol", &tol},
                                                        {"--copies", &copies},
                                                        {"--swr-limit", &swrLimit},
                                                        {"--rank", &rank},
                                                        {"--threads", &threads}};
  for (const auto& [name, text] : given) cl.value(name, *text);
  // Kept out of the list above because there is nothing to check in its text; run finds out
  // whether the file can be read.
  cl.value("--load-file", c.loadFile);
  cl.flag("--optimise", optimise);
  cl.flag("--json", c.json);
  cl.flag("--force", c.force);
  cl.flag("-q,--quiet", c.quiet);
  cl.flag("--progress", c.progress);
  // Help and version end with 0, but 0 from this function means go on, so they are turned into -1.
  if (const std::optional<int> done = cl.parse(argc, argv)) return *done == 0 ? -1 : *done;
  for (const auto& [name, text] : given) {
    if (text->empty()) continue;
    const std::string a = name, v = *text;
    const auto wants = [&](const std::string& what) { return bad(a + " wants " + what + ": " + v); };
    // Both readings are tried for every option and each branch uses the one it needs. A reading
    // that failed is empty, so the branches must test it before they look at the value.
    const auto n = wholeNumber(v);
    const auto pair = argumentPair(v);
    if (a == "--z0") {
      if (!n || !(*n > 0)) return wants("a number above 0");
      c.o.z0Ohm = *n;
      c.z0Given = true;
    } else if (a == "--band") {
      // The comparisons are negated so that a NaN, for which every comparison is false, is refused
      // as well.
      if (!pair || !(pair->first > 0) || !(pair->first < pair->second))
        return wants("F1,F2 with 0 < F1 < F2");
      c.o.f1Mhz = pair->first;
      c.o.f2Mhz = pair->second;
      c.bandGiven = true;
    } else if (a == "--f0") {
      if (!n || !(*n > 0)) return wants("a number above 0");
      c.o.f0Mhz = *n;
    } else if (a == "--load") {
      if (!pair || !(pair->first > 0)) return wants("R,X with R above 0");
      c.load = Complex{pair->first, pair->second};
    } else if (a == "--port") {
      if (v != "1" && v != "2") return wants("1 or 2");
      c.port = v == "1" ? 1 : 2;
    } else if (a == "--load-model") {
      std::string error;
      c.o.load.model = parseLoadModel(v, error);
      if (!c.o.load.model) return bad("--load-model " + v + ": " + error);
      // The text is kept because loadText uses it to see that the load came from a model.
      c.loadModel = v;
    } else if (a == "--dir") {
      c.dir = v;
    } else if (a == "--first") {
      // The floor comparison refuses fractions such as 3.5, and NaN too, which differs from
      // itself. The range is tested ahead of the cast, since converting a double that does not fit
      // an int is undefined.
      if (!n || *n < 1 || *n > kLastNetFileNumber || *n != std::floor(*n))
        return wants("a whole number 1..999999");
      c.first = static_cast<int>(*n);
    } else if (a == "--max-elements") {
      if (!n || *n < 1 || *n > 8 || *n != std::floor(*n)) return wants("a whole number 1..8");
      c.o.maxParts = static_cast<int>(*n);
    } else if (a == "--topology") {
      // Cuts the list at each slash: "LS,CP/CP" gives "LS,CP", then six characters are dropped and
      // "CP" is the last piece. When no slash is left, substr takes the whole rest and the loop
      // ends.
      std::string_view rest = v;
      for (;;) {
        const std::size_t slash = rest.find('/');
        std::string error;
        const auto t = parseTopology(rest.substr(0, slash), error);
        if (!t) return bad("--topology: " + error);
        c.o.topologies.push_back(*t);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
      }
    } else if (a == "--q-l" || a == "--q-c") {
      // One check serves both options; the option's name then picks the field that receives the
      // value.
      if (!n || !(*n > 0)) return wants("a Q above 0");
      (a == "--q-l" ? c.o.qL : c.o.qC) = *n;
    } else if (a == "--e-series") {
      c.o.series = eSeriesByName(v);
      if (!c.o.series) return wants("E6, E12, E24 or E96");
    } else if (a == "--tol") {
      // Zero is allowed here, unlike for most values above. Both tolerances are set together, so
      // testing one of them later is enough.
      if (!pair || !(pair->first >= 0 && pair->first <= 100) || !(pair->second >= 0 && pair->second <= 100))
        return wants("L,C in percent, each 0..100");
      c.o.tolLPercent = pair->first;
      c.o.tolCPercent = pair->second;
    } else if (a == "--copies") {
      if (!n || *n < 1 || *n > 1000000 || *n != std::floor(*n)) return wants("a whole number 1..1000000");
      c.o.copies = static_cast<std::size_t>(*n);
    } else if (a == "--swr-limit") {
      // Strictly above 1, because 1 is the SWR of a perfect match and leaves no band to speak of.
      if (!n || !(*n > 1)) return wants("an SWR above 1");
      c.o.swrLimit = *n;
    } else if (a == "--rank") {
      if (v != "swr" && v != "yield") return wants("swr or yield");
      c.o.rankByYield = v == "yield";
    } else if (a == "--threads") {
      if (!n || *n < 0 || *n > 1024 || *n != std::floor(*n)) return wants("a whole number 0..1024");
      c.o.threads = static_cast<int>(*n);
    }
  }
  // The checks from here on concern how options go together, so they wait until each single value
  // has been accepted.
  if (!c.z0Given) return bad("--z0 is missing (see vtr-match --help)");
  if (!c.bandGiven) return bad("--band is missing: --optimise needs the band F1,F2");
  // Exactly one source of the load may be given. The later code relies on it: loadText takes the
  // fixed load for granted when neither a model nor a file is named.
  const int loads = int{c.load.has_value()} + int{!c.loadFile.empty()} + int{!c.loadModel.empty()};
  if (loads == 0) return bad("--load, --load-file or --load-model is missing (see vtr-match --help)");
  if (loads > 1) return bad("--load, --load-file and --load-model exclude each other");
  // The yield comes from copies spread by the tolerances, so without them there would be nothing
  // to rank by.
  if (c.o.rankByYield && !c.o.tolLPercent) return bad("--rank yield needs --tol L,C");
  if (c.first && !c.dir) return bad("--first goes with --dir DIR (without it nothing is written)");
  // Together with the check before it this means that --force also implies a directory.
  if (c.force && !c.first) return bad("--force goes with --first N");
  if (c.dir) {
    std::error_code ec;
    // The overload with an error code returns false instead of throwing when the name is missing
    // or cannot be examined.
    if (!fs::is_directory(*c.dir, ec)) return bad("--dir is not a directory: " + *c.dir);
  }
  // The model was put into the options while parsing, and a load file follows in run.
  if (c.load) c.o.load.fixedOhm = *c.load;
  return 0;
}

// Infinity gets a fixed spelling here, as an SWR can well be infinite under total reflection.
std::string num(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return vtr::generalText(v);
}

// The sign is written apart from the magnitude so that the j stands before the number: 25,-10
// becomes "25 - j10 ohm".
std::string loadText(const Cli& c) {
  if (!c.loadModel.empty()) return loadModelText(*c.o.load.model);
  if (!c.loadFile.empty()) return c.loadFile;
  return num(c.load->re) + (c.load->im < 0 ? " - j" : " + j") + num(std::abs(c.load->im)) + " ohm";
}

// A ladder part's row of the element kinds (an inductor or a capacitor).
const ElementKind& kindOf(const LadderPart& p) { return *elementKindOf(p.kind); }

std::string kindLetter(const LadderPart& p) { return std::string(1, kindOf(p).letter); }

std::string unitText(const LadderPart& p) { return std::string(kindOf(p).unit); }

std::string partText(const LadderPart& p) {
  return kindLetter(p) + " " + (p.connection == kConnSeries ? "S" : "P");
}

std::string roleText(const LadderPart& p) {
  return std::string(p.connection == kConnSeries ? kindOf(p).seriesRole : kindOf(p).shuntRole);
}

// The "<" and ">" mark an edge that is open, where the band goes on beyond the number shown: "SWR
// <= 2: <140 .. 150 MHz" has an open lower edge and a found upper one.
std::string bandText(const BroadbandNetwork& n, double limit) {
  const std::string head = "SWR <= " + num(limit) + ": ";
  if (!n.bandFound) return head + "not at f0";
  return head + (n.lowOpen ? "<" : "") + num(n.bandLowMhz) + " .. " + (n.highOpen ? ">" : "") +
         num(n.bandHighMhz) + " MHz";
}

std::string gammaText(Complex g) { return num(g.re) + (g.im < 0 ? " - j" : " + j") + num(std::abs(g.im)); }

// `numbers` runs parallel to the result's networks, or is empty when no net files were written;
// the file column then stays blank.
void printTable(const Cli& c, const BroadbandResult& r, const std::vector<int>& numbers) {
  const BroadbandOptions& o = c.o;
  std::printf("Z0 %s ohm, band %s .. %s MHz (%zu frequencies), f0 %s MHz\n", num(o.z0Ohm).c_str(),
              num(o.f1Mhz).c_str(), num(o.f2Mhz).c_str(), r.fMhz.size(), num(r.f0Mhz).c_str());
  std::printf("load %s: worst SWR %s alone\n", loadText(c).c_str(), num(r.loadWorstSwr).c_str());
  if (o.qL || o.qC) {
    std::printf(
        "loss: Q at f0 %s (L), %s (C): series R = X(f0)/Q, constant over frequency (each part's ESR)\n",
        o.qL ? num(*o.qL).c_str() : "none", o.qC ? num(*o.qC).c_str() : "none");
  }
  if (r.bodeFanoGamma) {
    // The bound and the model it was derived from are expected together, so the presence of the
    // first is what allows this access.
    const LoadModel& m = *r.boundModel;
    const std::string what = std::string(m.parallel ? "parallel " : "series ") + (m.cPf ? "RC " : "RL ") +
                             num(m.rOhm) + " ohm, " + (m.cPf ? num(*m.cPf) + " pF" : num(*m.lUh) + " uH");
    // The bound is kept as a reflection magnitude and also shown as an SWR, (1 + G) / (1 - G): 0.2
    // gives 1.5.
    std::printf("Bode-Fano bound (%s%s): worst |Gamma| >= %s, SWR >= %s for any lossless network\n",
                what.c_str(), o.load.model ? "" : ", recognised in the file", num(*r.bodeFanoGamma).c_str(),
                num(swrOf(*r.bodeFanoGamma)).c_str());
  }
  if (!r.startFollowsLoad)
    std::printf("the net files hold the load at f0 only (no start form holds L and C)\n");
  // Nothing is ranked for a load that is already matched, so the listing ends before the heading
  // with the number of networks.
  if (r.matched) {
    std::printf("the load is already matched over the band: no network needed\n");
    return;
  }
  const std::string of = o.series ? " of the " + std::string(eSeriesName(*o.series)) + " values" : "";
  std::printf("%zu networks, ranked by %s%s\n", r.networks.size(),
              o.rankByYield ? "the yield" : "the worst SWR in the band", of.c_str());
  int rank = 0;
  for (const BroadbandNetwork& n : r.networks) {
    // `rank` still counts from 0 here and serves as the index; the printf below raises it and
    // prints it from 1. The two must stay in this order and in separate statements.
    const std::string file = numbers.empty() ? "" : netFileName(numbers[static_cast<std::size_t>(rank)]);
    std::printf("\n%2d  %-10s %-24s worst SWR %s", ++rank, file.c_str(), topologyText(n.topology).c_str(),
                num(n.worstSwr).c_str());
    // The worst SWR is turned back into a reflection magnitude, (S - 1) / (S + 1), to stand beside
    // the bound in the same measure: 1.5 gives 0.2.
    if (n.bodeFanoGamma)
      std::printf(" (|Gamma| %s, bound %s)", num((n.worstSwr - 1) / (n.worstSwr + 1)).c_str(),
                  num(*n.bodeFanoGamma).c_str());
    std::printf("\n");
    if (n.seriesWorstSwr) {
      std::printf("    %s values: worst SWR %s\n", std::string(eSeriesName(*o.series)).c_str(),
                  num(*n.seriesWorstSwr).c_str());
    }
    std::printf("    %s", bandText(n, o.swrLimit).c_str());
    if (n.yieldPercent) std::printf(", yield %s %% of %zu copies", num(*n.yieldPercent).c_str(), o.copies);
    std::printf("\n");
    // `topology`, `values`, `normalisedAtF0` and the loss lists share one index, a part each. The
    // series lists are either empty or just as long, hence the emptiness tests before they are
    // read.
    for (std::size_t k = 0; k < n.topology.size(); ++k) {
      const LadderPart& p = n.topology[k];
      std::string line =
          "    " + std::to_string(k + 1) + "  " + partText(p) + "  " + num(n.values[k]) + " " + unitText(p);
      if (!n.seriesValues.empty()) {
        line += "  " + std::string(eSeriesName(*o.series)) + " " + num(n.seriesValues[k]) + " " + unitText(p);
      }
      line += "  " + roleText(p);
      // At the search's limits of 1e-3 .. 1e3 (normalised at f0).
      if (n.normalisedAtF0[k] < 1.01e-3) line += " (next to no effect)";
      // The threshold of 990 lies a little under the limit of 1000, so a search that stopped at
      // 998 is marked too. What such an extreme part does depends on how it is connected, hence
      // the two words.
      if (n.normalisedAtF0[k] > 0.99e3) line += p.connection == kConnSeries ? " (blocks)" : " (shorts)";
      // The loss has to belong to the value that would be built, so the list for the E-series
      // values is taken when there is one.
      const std::vector<double>& loss = n.seriesValues.empty() ? n.lossOhm : n.seriesLossOhm;
      if (loss[k] > 0) line += ", loss " + num(loss[k]) + " ohm (its ESR)";
      std::printf("%s\n", line.c_str());
    }
    std::printf("    input Gamma at f0 %s (the net file's chain)\n", gammaText(n.gammaAtF0).c_str());
  }
}

// JSON has no infinity or NaN; such a value becomes null.
nlohmann::json finite(double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(); }

// Prints the same result as printTable for other programs. A top-level key is present in every
// run, null where it does not apply, so that a reader need not test for it.
void printJson(const Cli& c, const BroadbandResult& r, const std::vector<int>& numbers) {
  using nlohmann::json;
  const BroadbandOptions& o = c.o;
  json out;
  out["z0_ohm"] = o.z0Ohm;
  out["band_mhz"] = json::array({o.f1Mhz, o.f2Mhz});
  out["frequencies"] = r.fMhz.size();
  out["f0_mhz"] = r.f0Mhz;
  out["load"] = loadText(c);
  out["load_worst_swr"] = finite(r.loadWorstSwr);
  // A default-made json value is null, which is how "not given" is told here and below.
  out["q_l"] = o.qL ? json(*o.qL) : json();
  out["q_c"] = o.qC ? json(*o.qC) : json();
  out["e_series"] = o.series ? json(std::string(eSeriesName(*o.series))) : json();
  out["swr_limit"] = o.swrLimit;
  out["bode_fano_gamma"] = r.bodeFanoGamma ? json(*r.bodeFanoGamma) : json();
  out["matched"] = r.matched;
  out["ranked_by"] = o.rankByYield ? "yield" : "swr";
  json nets = json::array();
  for (std::size_t i = 0; i < r.networks.size(); ++i) {
    const BroadbandNetwork& n = r.networks[i];
    json j;
    j["rank"] = i + 1;
    j["file"] = numbers.empty() ? json() : json(netFileName(numbers[i]));
    // Reading `c.dir` relies on run, which fills `numbers` only when a directory was given.
    j["path"] = numbers.empty() ? json() : json((fs::path(*c.dir) / netFileName(numbers[i])).string());
    j["topology"] = topologyText(n.topology);
    json parts = json::array();
    for (std::size_t k = 0; k < n.topology.size(); ++k) {
      const LadderPart& p = n.topology[k];
      json e = {{"kind", kindLetter(p)},    {"connection", p.connection == kConnSeries ? "S" : "P"},
                {"value", n.values[k]},     {"unit", unitText(p)},
                {"loss_ohm", n.lossOhm[k]}, {"normalised_at_f0", n.normalisedAtF0[k]}};
      // Unlike the keys of the whole network, these two are left out altogether when no E series
      // was asked for.
      if (!n.seriesValues.empty()) {
        e["e_series_value"] = n.seriesValues[k];
        e["e_series_loss_ohm"] = n.seriesLossOhm[k];
      }
      parts.push_back(e);
    }
    j["elements"] = parts;
    j["worst_swr"] = finite(n.worstSwr);
    // Null has two causes here: no series search took place, or its worst SWR is not finite. The
    // "e_series" key above tells them apart.
    j["e_series_worst_swr"] = n.seriesWorstSwr ? finite(*n.seriesWorstSwr) : json();
    j["band"] = n.bandFound ? json{{"low_mhz", n.bandLowMhz},
                                   {"high_mhz", n.bandHighMhz},
                                   {"low_open", n.lowOpen},
                                   {"high_open", n.highOpen}}
                            : json();
    j["yield_percent"] = n.yieldPercent ? json(*n.yieldPercent) : json();
    j["loss_in_net_file"] = n.lossWritten;
    j["gamma_f0"] = {{"re", n.gammaAtF0.re}, {"im", n.gammaAtF0.im}};
    nets.push_back(j);
  }
  out["networks"] = nets;
  std::printf("%s\n", out.dump(2).c_str());
}

// The paths of the net files, checked before the first is written: none
// may exist unless --force, none may lead to the load file or to another.
// Empty, or the problem.
std::string netFilePaths(const Cli& c, const std::vector<int>& numbers, std::vector<std::string>& paths) {
  // `paths` is filled in the order of `numbers` and must come in empty, since writeNetFiles pairs
  // the two by index.
  for (const int n : numbers) {
    paths.push_back((fs::path(*c.dir) / netFileName(n)).string());
    std::error_code ec;
    // symlink_status looks at the name itself, so a link that leads nowhere counts as existing;
    // following it would report a free name.
    if (!c.force && fs::exists(fs::symlink_status(paths.back(), ec)))
      return paths.back() + " exists (--force replaces it)";
  }
  const std::vector<std::string> inputs =
      c.loadFile.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.loadFile};
  // With --force an existing file passes the loop, so this is the check that keeps the load file
  // from being overwritten.
  return outputNamesProblem(inputs, paths);
}

// Writes every network as a net file, each whole or not at all; false with
// a message on the first that cannot be written; `numbers` become those
// written. `written` collects the files to remove again when the run fails
// later. Stops (Stopped) before the next file when `stop` asks for it.
bool writeNetFiles(const Cli& c, const BroadbandResult& r, const std::vector<std::string>& paths,
                   std::vector<int>& numbers, std::vector<std::string>& written, const StopCheck& stop) {
  // `paths` holds the names as planned and sets the count, while `numbers` may move on as files
  // are written. A failure on the way leaves the earlier files in place and listed in `written`,
  // for the caller to remove.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    stop.throwIfRequested();
    const std::string text =
        chainDesignNetFile(broadbandChainModel(r, r.networks[i], c.o.z0Ohm, c.o.lightSpeed), r.f0Mhz);
    std::string error;
    // With fresh numbers a number taken since they were chosen is passed over.
    if (i > 0 && !c.first) numbers[i] = numbers[i - 1] + 1;
    const std::string path = writeNumberedNetFile(*c.dir, numbers[i], !c.first, c.force, text, error);
    if (path.empty()) {
      // The message names the planned path, as a failed write returns an empty one.
      std::fprintf(stderr, "vtr-match: cannot write %s: %s\n", paths[i].c_str(), error.c_str());
      return false;
    }
    // Only a regular file is noted for removal, and under the path it resolves to, so that a
    // clean-up never deletes a device or a FIFO that a name led to.
    const OutputTarget target = outputTarget(path);
    if (target.kind == OutputTarget::Kind::File) written.push_back(target.path);
  }
  return true;
}

// The run (Stopped on Ctrl-C).
int run(Cli& c, std::vector<std::string>& written, const StopCheck& stop) {
  // Port 1 is the default and cannot be told from one that was given, so only port 2 without a
  // file is refused.
  if (c.port != 1 && c.loadFile.empty()) return bad("--port goes with --load-file");
  // Has to live until the end of the run: for a row table the options hold a bare pointer into it.
  auto file = std::make_unique<ToolLoad>();
  if (!c.loadFile.empty()) {
    const std::string problem = readLoadFileForTool(c.loadFile, c.port, *file, nullptr, stop);
    if (!problem.empty()) return bad(problem);
    for (const std::string& note : file->notes)
      if (!c.quiet) std::fprintf(stderr, "vtr-match: %s\n", note.c_str());
    // A load file gives either measured points or a row table. The measured data are shared by
    // pointer, while the table is only pointed at and needs its row count beside it.
    if (file->measured) {
      c.o.load.measured = file->measured;
    } else {
      c.o.load.table = &file->table;
      c.o.load.tableRows = file->rows;
    }
  }
  // Asked after the load file was read, since only then are the options complete.
  if (const std::string problem = broadbandOptionsProblem(c.o); !problem.empty()) return bad(problem);
  // Only a table load can have this problem, and a table comes from a file, so there is a file
  // name to put in front.
  if (const std::string problem = unformedLoadProblem(c.o); !problem.empty())
    return bad(c.loadFile + ": " + problem);
  if (c.o.load.measured) {
    const AskedFrequencies asked =
        askedFrequencies(*c.o.load.measured, c.o.f0Mhz, std::pair{c.o.f1Mhz, c.o.f2Mhz});
    const std::string note = outsideDataText(*c.o.load.measured, c.loadFile, asked);
    // With no frequency inside the data the run is refused, even when quiet. A partial overlap
    // only earns the note below, which --quiet suppresses.
    if (asked.reach == DataReach::Outside) return bad(note);
    if (!note.empty() && !c.quiet) std::fprintf(stderr, "vtr-match: %s\n", note.c_str());
  }

  // The options keep the address, so `stop` must stay valid through the whole optimisation; it
  // belongs to the caller of run and does.
  c.o.stop = &stop;
  ProgressBar bar("vtr-match: topologies");
  // Passed by reference so that the optimiser's progress calls reach this very bar, the one that
  // endLine closes afterwards, and not a copy.
  c.o.progress = std::ref(bar);
  const BroadbandResult r = optimiseBroadband(c.o);
  bar.endLine();
  // A cancelled search returns normally with a flag. Throwing here takes the same way out as an
  // interrupt elsewhere, and before any file is written from an incomplete result.
  if (r.cancelled) throw Stopped{};

  std::vector<int> numbers;
  // A matched load has no networks to write, so `numbers` stays empty and the listings show no
  // files.
  if (c.dir && !r.matched) {
    const int count = static_cast<int>(r.networks.size());
    // Without --first a free run of `count` numbers is looked for, and an empty result means that
    // there is none.
    const std::optional<int> first = c.first ? c.first : firstFreeNetFiles(*c.dir, count);
    // The last number counts, not the first: three networks from 999998 would end at 1000000 and
    // are refused.
    if (!first || *first + count - 1 > kLastNetFileNumber)
      return bad("no " + std::to_string(count) + " file numbers free up to 999999 in " + *c.dir);
    for (int i = 0; i < count; ++i) numbers.push_back(*first + i);
    std::vector<std::string> paths;
    // The whole set is checked before the first write, so that a clash on the last name does not
    // leave the earlier files behind.
    if (const std::string problem = netFilePaths(c, numbers, paths); !problem.empty()) return bad(problem);
    if (!writeNetFiles(c, r, paths, numbers, written, stop)) return kExitNotWritten;
  }
  // The listing comes after the writing because the numbers may have changed on the way and it
  // should name the files as they are.
  if (c.json) {
    printJson(c, r, numbers);
  } else {
    printTable(c, r, numbers);
    if (!c.dir && !r.matched && !c.quiet)
      std::printf("\nlisted only: --dir DIR writes each network as a net file N.vtr there\n");
  }
  return kExitDone;
}

}  // namespace

int runMatchOptimise(int argc, char** argv) {
  Cli c;
  // Three outcomes: -1 after help or version, 0 to go on, else the exit code of a problem already
  // told.
  const int parsed = parse(argc, argv, c);
  // Even the help can fail to reach its destination, so the exit code depends on whether standard
  // output took it.
  if (parsed == -1) return stdoutWritten("vtr-match", kExitDone);
  if (parsed != 0) return parsed;
  // Chosen before run creates its bar.
  ProgressBar::choose(c.quiet, c.progress);
  // Declared outside the call so that the list of files survives whichever way run ends, an
  // exception included.
  std::vector<std::string> written;
  const int code =
      runInterruptibly("vtr-match", written, [&](const StopCheck& stop) { return run(c, written, stop); });
  // A run that fails after writing (the listing not taken) keeps no file.
  if (code != kExitDone && code != kExitInterrupted) {
    // If the third of five net files cannot be written, the first two are removed here, so a
    // failed run leaves no partial set. An interrupted run does not come this way.
    for (const std::string& path : written) std::remove(path.c_str());
  }
  return code;
}

}  // namespace vtr
