// vtr-eval: the response of a saved design over a band, without a screen.
// It reads a net file with the program's own reader, evaluates the input
// reflection coefficient at every frequency with the program's own
// evaluation (a start impedance that follows f0 follows the frequency), and
// writes a table, CSV, a Touchstone 1-port and plots; with --monte-carlo it
// draws tolerance copies as F10 does and reports the yield.
//
//   vtr-eval NET.vtr [--dir DIR] --from F1 --to F2 (--points N | --step S)
//            [--csv FILE] [--s1p FILE] [--plot FILE]... [--swr-limit S] [--fast]
//            [--monte-carlo K --tol Z,C,L,TLEN,TZ,N] [--load N [--port P]]
//            [--smith FILE [--smith-grid z|zy]] [--threads T] [--arc-points P]
//            [-q | --quiet] [--progress]
//
// NET.vtr "-" reads standard input; "-" as the file of --csv or --s1p
// writes standard output (one of them at a time).
//
// Exit codes: 0 done, 1 an output (a file or standard output) could not be
// written, 2 a bad command line or design, 130 interrupted (Ctrl-C: none of
// the run's output files is left).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/c_number_text.h"
#include "core/number_reader.h"
#include "core/program_version.h"
#include "rf/chain_response.h"
#include "rf/design.h"
#include "rf/response_sweep.h"
#include "rf/tolerance_draw.h"
#include "rf/tolerance_yield.h"
#include "rf/uniform_random.h"
#include "tools/command_line.h"
#include "tools/command_line_tool.h"
#include "tools/progress_bar.h"
#include "tools/response_plot.h"
#include "tools/response_text.h"
#include "tools/smith_plot.h"
#include "tools/standard_output.h"
#include "tools/tool_interrupt.h"

using vtr::ProgressBar;

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: vtr-eval NET.vtr --from F1 --to F2 (--points N | --step S) [OPTION]...\n"
    "Evaluates a saved design as the workbench does at each f0 (no output: a table).\n"
    "A net file - is standard input; --csv - or --s1p - writes standard output.\n"
    "  --dir DIR          run directory (its vtr.cfg is read); default: here\n"
    "  --from F1 --to F2  the band in MHz, 0 < F1 < F2\n"
    "  --points N         N frequencies from F1 to F2, both included (N >= 2)\n"
    "  --step S           frequencies F1, F1 + S, ... up to F2 (S > 0, at least 2)\n"
    "  --csv FILE         f, Re G, Im G, |G|, return loss (dB), SWR, R, X (ohm)\n"
    "  --s1p FILE         Touchstone 1-port, # MHz S RI R <Z0>\n"
    "  --plot FILE        return loss and SWR; .png, .svg or .pdf (may be repeated)\n"
    "  --smith FILE       Smith chart of the input over the band; .png, .svg, .pdf\n"
    "  --smith-grid G     z: the impedance grid (default); zy: admittance grid too\n"
    "  --swr-limit S      SWR limit of the band and of the yield (S >= 1; 2)\n"
    "  --monte-carlo K    K copies (1..99999) drawn as F10 does: yield, RL spread\n"
    "  --tol Z,C,L,TLEN,TZ,N  tolerances in percent (0..100), in F10's order\n"
    "  --load N           start impedance from N.inp, N.s1p or N.s2p in the data path\n"
    "  --port P           the port of a 2-port load file: 1 (S11, default) or 2 (S22)\n"
    "  --threads T        worker threads (default 0: all cores)\n"
    "  --arc-points P     points per arc (1..100; 1, as the workbench's sweep)\n"
    "  --fast             vector sin, cos and FMA: within 1e-12, not the exact bits\n"
    "  -q, --quiet        no notes, no progress; --progress: bars also off a terminal\n"
    "  -h, --help, --version  show this help or the version and exit\n"
    "Exit status: 0 done, 1 an output not written, 2 bad input, 130 Ctrl-C.\n";

// Largest sweep and tolerance run: what fits comfortably in memory.
constexpr std::size_t kMaxPoints = 10'000'000;
constexpr std::size_t kMaxYieldValues = 10'000'000;

struct Options {
  std::string net, dir = ".", csv, s1p, load, smith, smithGrid = "z";
  std::vector<std::string> plots;
  std::optional<double> from, to, step, points, swrLimit, copies, threads, arcPoints, port;
  std::optional<vtr::Tolerances> tol;
  bool fast = false;
  bool quiet = false, progress = false;
};

int fail(const std::string& problem) { return vtr::badInput("vtr-eval", problem); }

std::optional<vtr::Tolerances> tolerancesOf(const std::string& text, std::string& problem) {
  std::vector<double> v;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto n = vtr::wholeNumber(item);
    if (!n) {
      problem = "--tol: not a number: \"" + item + "\"";
      return std::nullopt;
    }
    v.push_back(*n);
  }
  if (v.size() != 6 || text.empty() || text.back() == ',') {
    problem = "--tol wants six percentages Z,C,L,TLEN,TZ,N";
    return std::nullopt;
  }
  static const char* const kNames[] = {"Z", "C", "L", "TLEN", "TZ", "N"};
  for (std::size_t i = 0; i < 6; ++i) {
    if (v[i] < 0 || v[i] > 100) {
      problem = std::string("--tol: the tolerance of ") + kNames[i] + " must be 0..100 %";
      return std::nullopt;
    }
  }
  return vtr::Tolerances{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// Parses the command line; returns 0, or the exit code after a message
// (-1: the help or the version was printed).
int parseArgs(int argc, char** argv, Options& o) {
  struct Number {
    const char* name;
    std::optional<double>* out;
    std::string text;
  };
  Number numbers[] = {{"--from", &o.from, {}},          {"--to", &o.to, {}},
                      {"--points", &o.points, {}},      {"--step", &o.step, {}},
                      {"--swr-limit", &o.swrLimit, {}}, {"--monte-carlo", &o.copies, {}},
                      {"--threads", &o.threads, {}},    {"--arc-points", &o.arcPoints, {}},
                      {"--port", &o.port, {}}};
  std::string tol;
  std::vector<std::string> nets;
  vtr::CommandLine line("vtr-eval", kUsage);
  line.plainProblems(" (see vtr-eval --help)");
  line.value("--dir", o.dir);
  line.value("--csv", o.csv);
  line.value("--s1p", o.s1p);
  line.value("--load", o.load);
  line.value("--smith", o.smith);
  line.value("--smith-grid", o.smithGrid);
  line.value("--tol", tol);
  for (Number& n : numbers) line.value(n.name, n.text);
  line.values("--plot", o.plots, "--plot needs a value");
  line.flag("--fast", o.fast);
  line.flag("-q,--quiet", o.quiet);
  line.flag("--progress", o.progress);
  line.arguments(nets);
  if (const std::optional<int> done = line.parse(argc, argv)) return *done == 0 ? -1 : *done;
  for (Number& n : numbers) {
    if (n.text.empty()) continue;
    *n.out = vtr::wholeNumber(n.text);
    if (!*n.out) return fail(std::string(n.name) + " wants a number, not \"" + n.text + "\"");
  }
  if (!tol.empty()) {
    std::string problem;
    o.tol = tolerancesOf(tol, problem);
    if (!o.tol) return fail(problem);
  }
  if (nets.size() > 1) return fail("more than one net file given: " + nets[1]);
  if (!nets.empty()) o.net = nets.front();
  if (o.net.empty()) return fail("no net file given (see vtr-eval --help)");
  std::error_code ec;
  if (!fs::is_directory(o.dir, ec)) return fail("--dir is not a directory: " + o.dir);
  if (!o.from || !o.to) return fail("the band needs --from F1 and --to F2");
  if (!(*o.from > 0)) return fail("--from must be above 0 MHz");
  if (!(*o.from < *o.to)) return fail("--from must be below --to");
  if (o.points.has_value() == o.step.has_value()) return fail("give either --points N or --step S");
  if (o.points && (*o.points < 2 || *o.points != std::floor(*o.points)))
    return fail("--points must be a whole number of at least 2");
  if (o.points && *o.points > static_cast<double>(kMaxPoints))
    return fail("--points must not exceed " + std::to_string(kMaxPoints));
  if (o.step && !(*o.step > 0)) return fail("--step must be above 0");
  if (o.step && (*o.to - *o.from) / *o.step > static_cast<double>(kMaxPoints))
    return fail("--step gives more than " + std::to_string(kMaxPoints) + " frequencies");
  if (o.swrLimit && !(*o.swrLimit >= 1)) return fail("--swr-limit must be at least 1");
  if (o.threads && (*o.threads < 0 || *o.threads > 1024 || *o.threads != std::floor(*o.threads)))
    return fail("--threads must be a whole number 0..1024");
  if (o.arcPoints && (*o.arcPoints < 1 || *o.arcPoints > 100 || *o.arcPoints != std::floor(*o.arcPoints)))
    return fail("--arc-points must be a whole number 1..100");
  if (o.copies && (*o.copies < 1 || *o.copies > 99999 || *o.copies != std::floor(*o.copies)))
    return fail("--monte-carlo must be a whole number 1..99999");
  if (o.copies.has_value() != o.tol.has_value())
    return fail("--monte-carlo K and --tol Z,C,L,TLEN,TZ,N go together");
  for (const std::string& p : o.plots) {
    vtr::PlotFormat f{};
    if (!vtr::plotFormatOf(p, f)) return fail("--plot " + p + ": the file must end in .png, .svg or .pdf");
  }
  if (!o.smith.empty()) {
    vtr::PlotFormat f{};
    if (!vtr::plotFormatOf(o.smith, f))
      return fail("--smith " + o.smith + ": the file must end in .png, .svg or .pdf");
  }
  if (o.smithGrid != "z" && o.smithGrid != "zy")
    return fail("--smith-grid wants z or zy, not \"" + o.smithGrid + "\"");
  if (o.port && *o.port != 1 && *o.port != 2) return fail("--port wants 1 or 2");
  if (o.port && o.load.empty()) return fail("--port goes with --load");
  if (!o.load.empty()) {
    // As the load-file prompt takes it: a number 1..999999 typed with the
    // characters of a number only, so the name stays in the data path.
    const auto n = vtr::wholeNumber(o.load);
    if (!n || *n < 1 || *n > 999999 || o.load.find_first_not_of("0123456789.eE-") != std::string::npos)
      return fail("--load wants a load file number 1..999999, not \"" + o.load + "\"");
  }
  return 0;
}

// The net file as messages and titles name it.
std::string netName(const Options& o) {
  return o.net == vtr::kStandardStream ? vtr::kStandardInputName : o.net;
}
// An output as its bar names it.
std::string outputName(const std::string& path) {
  return path == vtr::kStandardStream ? vtr::kStandardOutputName : path;
}

// The load file of --load N: N.inp in the data path, else N.s1p, else N.s2p,
// the first with something under its name (as the load-file prompt looks
// for them); N.s1p when there is none (a message names it).
std::string loadFileName(const Options& o, const vtr::ToolDesign& d) {
  const std::string base = (fs::path(o.dir) / (d.config.dataPath + o.load)).string();
  for (const char* ext : {".inp", ".s1p", ".s2p"}) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base + ext, ec))) return base + ext;
  }
  return base + ".s1p";
}

// The design as the workbench holds it after start-up and ctrl-R, with the
// load file of --load; 0 or the exit code after a message. loadName
// receives the load file's name (for the notes about it).
int loadDesign(const Options& o, vtr::ToolDesign& st, std::string& loadName, const vtr::StopCheck& stop) {
  if (const std::string problem = vtr::readDesignForTool(o.net, o.dir, st, nullptr, stop); !problem.empty())
    return fail(problem);
  vtr::Design& d = st.design;
  if (!o.load.empty()) {
    const std::string path = loadFileName(o, st);
    vtr::ToolLoad load;
    if (const std::string problem =
            vtr::readLoadFileForTool(path, static_cast<int>(o.port.value_or(1)), load, nullptr, stop);
        !problem.empty())
      return fail(problem);
    loadName = fs::path(path).filename().string();
    for (const std::string& note : load.notes)
      if (!o.quiet) std::fprintf(stderr, "vtr-eval: %s\n", note.c_str());
    d.table = load.table;
    d.tableRows = load.rows;
    d.measured = load.measured;
    d.start.mode = 6;
  }
  if (const std::string problem = vtr::unformedStartProblem(vtr::startPointOf(d), d.f0Mhz, d.z0Ohm);
      !problem.empty())
    return fail((o.load.empty() ? netName(o) : loadFileName(o, st)) + ": " + problem);
  return 0;
}

// Every output named, checked against the inputs and each other before
// anything is written; 0 or the exit code after a message.
int checkOutputNames(const Options& o, const vtr::ToolDesign& st) {
  std::vector<std::string> inputs = {o.net, (fs::path(o.dir) / "vtr.cfg").string()};
  if (!o.load.empty()) inputs.push_back(loadFileName(o, st));
  std::vector<std::string> outputs = o.plots;
  if (!o.smith.empty()) outputs.push_back(o.smith);
  if (!o.s1p.empty()) outputs.insert(outputs.begin(), o.s1p);
  if (!o.csv.empty()) outputs.insert(outputs.begin(), o.csv);
  if (const std::string problem = vtr::outputNamesProblem(inputs, outputs); !problem.empty())
    return fail(problem);
  // The yield's table goes to standard output too.
  if (o.copies && (o.csv == vtr::kStandardStream || o.s1p == vtr::kStandardStream))
    return fail("-: standard output takes the yield of --monte-carlo");
  return 0;
}

// A column of the yield's table: printf's "%W.Df", a zero unsigned.
std::string fixed(double v, std::size_t width, int decimals) {
  return vtr::alignedRight(vtr::unsignedZero(vtr::fixedText(v, decimals)), width);
}

// Rows between two checks of Ctrl-C while the yield's rows are printed (a
// few milliseconds).
constexpr std::size_t kRowsPerCheck = 1 << 13;

// The net file's name, and the load file's where one was read.
std::string designTitle(const Options& o, const std::string& loadName) {
  std::string t =
      o.net == vtr::kStandardStream ? vtr::kStandardInputName : fs::path(o.net).filename().string();
  if (!loadName.empty()) t += " with load " + loadName;
  return t;
}

// Adds the file an output wrote to `written`: the file itself, where a link
// led (never a device or FIFO).
void noteWritten(const std::string& path, std::vector<std::string>& written) {
  const vtr::OutputTarget target = vtr::outputTarget(path);
  if (target.kind == vtr::OutputTarget::Kind::File) written.push_back(target.path);
}

// Standard output as the target of produced text.
bool writeStandardOutput(const vtr::ByteProducer& bytes) {
  return bytes([](std::string_view piece) {
    return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
  });
}

// Writes one output, made while it is written (none once Ctrl-C came);
// `written` collects the files written, to be removed again after a Ctrl-C.
bool writeOutput(const std::string& path, const vtr::ByteProducer& bytes, std::vector<std::string>& written,
                 const vtr::StopCheck& stop) {
  // Standard output is checked at the end of the run, as the table is.
  if (path == vtr::kStandardStream) {
    const bool done = writeStandardOutput(bytes);
    if (!done) stop.throwIfRequested();  // a text that Ctrl-C stopped
    return done;
  }
  std::string error;
  if (vtr::writeFileAtomically(path, bytes, error, vtr::Overwrite::Allowed, nullptr, stop)) {
    noteWritten(path, written);
    return true;
  }
  stop.throwIfRequested();  // no message for a write that Ctrl-C stopped
  std::fprintf(stderr, "vtr-eval: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// The run after the command line (Stopped on Ctrl-C); `written` collects
// the files it writes.
int run(const Options& o, std::vector<std::string>& written, const vtr::StopCheck& stop) {
  const vtr::FrequencyGrid grid = o.points
                                      ? vtr::gridByPoints(*o.from, *o.to, static_cast<std::size_t>(*o.points))
                                      : vtr::gridByStep(*o.from, *o.to, *o.step);
  // A step wider than the band leaves F1 alone: no band to plot or to judge.
  if (grid.size() < 2) return fail("--step gives fewer than 2 frequencies from --from to --to");
  // A band near the largest number, or too narrow for its points, would give
  // infinite or repeated frequencies, which no Touchstone file may hold.
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const double fi = grid.at(i);
    if (!std::isfinite(fi) || (i > 0 && !(fi > grid.at(i - 1))))
      return fail("the band from --from to --to does not hold that many distinct frequencies");
  }
  if (o.copies && static_cast<std::size_t>(*o.copies) * grid.size() > kMaxYieldValues)
    return fail("--monte-carlo K times the frequencies must not exceed " + std::to_string(kMaxYieldValues));
  auto tool = std::make_unique<vtr::ToolDesign>();  // a load table: on the heap
  std::string loadName;
  if (const int bad = loadDesign(o, *tool, loadName, stop)) return bad;
  if (const int bad = checkOutputNames(o, *tool)) return bad;
  const vtr::Design* st = &tool->design;
  if (!o.s1p.empty() && !(st->z0Ohm > 0))
    return fail(netName(o) + ": Z0 must be positive for a Touchstone file");

  const int threads = o.threads ? static_cast<int>(*o.threads) : 0;
  const double limit = o.swrLimit.value_or(2);
  const double z0 = st->z0Ohm;
  const vtr::ChainModel model = vtr::chainModel(*st, o.arcPoints.value_or(1));
  const vtr::BlockMath math = o.fast ? vtr::BlockMath::Fast : vtr::BlockMath::Exact;
  // The plots, the Smith chart, the yield and a measured load's range need
  // every frequency and Gamma at once; the text outputs alone are made and
  // written block by block, in bounded memory.
  const bool keepAll = !o.plots.empty() || !o.smith.empty() || o.copies || st->measured;
  std::vector<double> f;
  std::vector<vtr::Complex> gamma;
  if (keepAll) {
    f = grid.all();
    if (st->measured) {
      const vtr::AskedFrequencies asked = vtr::askedFrequencies(*st->measured, f.data(), f.size());
      const std::string note = vtr::outsideDataText(*st->measured, loadName, asked);
      if (asked.reach == vtr::DataReach::Outside) return fail(note);
      if (!note.empty() && !o.quiet) std::fprintf(stderr, "vtr-eval: %s\n", note.c_str());
    }
    ProgressBar bar("vtr-eval: sweep");
    gamma = vtr::sweepInputGamma(model, f, threads, std::ref(bar), stop, math);
  }
  const vtr::RowSource rows = [&](std::size_t begin, std::size_t end, vtr::ResponseRow* out) {
    if (keepAll) {
      for (std::size_t i = begin; i < end; ++i) out[i - begin] = vtr::responseRow(f[i], gamma[i], z0);
      return;
    }
    std::vector<double> fb(end - begin);
    std::vector<vtr::Complex> gb(end - begin);
    for (std::size_t i = begin; i < end; ++i) fb[i - begin] = grid.at(i);
    vtr::chainInputGammas(model, fb.data(), gb.data(), fb.size(), math);
    for (std::size_t i = 0; i < fb.size(); ++i) out[i] = vtr::responseRow(fb[i], gb[i], z0);
  };
  // The Touchstone file's rows: the frequency and Gamma alone.
  const vtr::RowSource gammaRows = [&](std::size_t begin, std::size_t end, vtr::ResponseRow* out) {
    std::vector<double> fb(end - begin);
    std::vector<vtr::Complex> gb(end - begin);
    for (std::size_t i = begin; i < end; ++i) fb[i - begin] = keepAll ? f[i] : grid.at(i);
    if (keepAll) {
      std::copy(gamma.begin() + static_cast<std::ptrdiff_t>(begin),
                gamma.begin() + static_cast<std::ptrdiff_t>(end), gb.begin());
    } else {
      vtr::chainInputGammas(model, fb.data(), gb.data(), fb.size(), math);
    }
    for (std::size_t i = 0; i < fb.size(); ++i) {
      out[i].fMhz = fb[i];
      out[i].gamma = gb[i];
    }
  };

  std::optional<vtr::YieldResult> yield;
  if (o.copies) {
    const auto copies = static_cast<std::size_t>(*o.copies);
    std::uint64_t rng = vtr::kRandomSeed;
    ProgressBar bar("vtr-eval: copies");
    // A Smith chart shows the copies as a cloud of up to 200 000 points.
    const std::size_t cloud = o.smith.empty() ? 0 : 200'000;
    yield = vtr::toleranceYield(model, *o.tol, copies, f, limit, threads, rng, std::ref(bar), cloud, stop);
  }

  bool ok = true;
  if (!o.csv.empty()) {
    ProgressBar bar("vtr-eval: " + outputName(o.csv));
    ok = writeOutput(
             o.csv,
             vtr::responseText("f_mhz,re_gamma,im_gamma,mag_gamma,return_loss_db,swr,r_ohm,x_ohm\n",
                               grid.size(), threads, rows, vtr::csvRow, vtr::kCsvRowMax, std::ref(bar), stop),
             written, stop) &&
         ok;
    bar.endLine();
  }
  if (!o.s1p.empty()) {
    ProgressBar bar("vtr-eval: " + outputName(o.s1p));
    const std::string header = "! vtr-eval " + std::string(vtr::kProgramVersion) + ": input reflection of " +
                               netName(o) + "\n# MHz S RI R " + vtr::shortestText(z0) + "\n";
    ok = writeOutput(o.s1p,
                     vtr::responseText(header, grid.size(), threads, gammaRows, vtr::s1pRow, vtr::kS1pRowMax,
                                       std::ref(bar), stop),
                     written, stop) &&
         ok;
    bar.endLine();
  }
  std::vector<vtr::ResponseRow> all;
  if (keepAll) {
    all.resize(f.size());
    rows(0, f.size(), all.data());
  }
  if (!o.plots.empty()) {
    vtr::ResponsePlot plot;
    plot.title = designTitle(o, loadName) + ": input return loss and SWR";
    plot.swrLimit = limit;
    for (const vtr::ResponseRow& r : all) {
      plot.fMhz.push_back(r.fMhz);
      plot.returnLossDb.push_back(r.returnLossDb);
      plot.swr.push_back(vtr::swrWithin(r, INFINITY) ? r.swr : INFINITY);
    }
    if (yield) {
      plot.worstRl = yield->worstRl;
      plot.bestRl = yield->bestRl;
      plot.worstSwr = yield->worstSwr;
      plot.bestSwr = yield->bestSwr;
      plot.spreadLabel = std::to_string(yield->copies) + " copies, best to worst";
      plot.title += ", " + std::to_string(yield->copies) + " copies, yield " +
                    vtr::fixedText(yield->yieldPercent(), 1) + " %";
    }
    ProgressBar bar("vtr-eval: plots");
    for (std::size_t k = 0; k < o.plots.size(); ++k) {
      bar(k, o.plots.size());
      stop.throwIfRequested();
      std::string error;
      if (!vtr::writeResponsePlot(plot, o.plots[k], error)) {
        bar.endLine();
        std::fprintf(stderr, "vtr-eval: %s\n", error.c_str());
        ok = false;
      } else {
        noteWritten(o.plots[k], written);
      }
    }
    bar(o.plots.size(), o.plots.size());
  }
  if (!o.smith.empty()) {
    vtr::SmithPlot smith;
    smith.title = designTitle(o, loadName) + ": input reflection";
    smith.fMhz = f;
    smith.gamma = gamma;
    smith.f0Mhz = st->f0Mhz;
    smith.gammaAtF0 = vtr::chainInputGamma(model, st->f0Mhz);
    smith.swrLimit = limit;
    smith.admittanceGrid = o.smithGrid == "zy";
    if (yield) {
      smith.cloud = std::move(yield->cloud);
      smith.title += ", " + std::to_string(yield->copies) + " copies";
    }
    stop.throwIfRequested();
    std::string error;
    if (!vtr::writeSmithPlot(smith, o.smith, error)) {
      std::fprintf(stderr, "vtr-eval: %s\n", error.c_str());
      ok = false;
    } else {
      noteWritten(o.smith, written);
    }
  }

  if (yield) {
    const std::string summary = "yield " + vtr::fixedText(yield->yieldPercent(), 2) + " % (" +
                                std::to_string(yield->passing) + " of " + std::to_string(yield->copies) +
                                " copies with SWR <= " + vtr::generalText(limit) + " from " +
                                vtr::generalText(f.front()) + " to " + vtr::generalText(f.back()) + " MHz)\n";
    std::fputs(summary.c_str(), stdout);
    std::printf("%14s %12s %12s %12s\n", "f/MHz", "worst RL/dB", "median RL/dB", "best RL/dB");
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (i % kRowsPerCheck == 0) stop.throwIfRequested();
      std::fputs((fixed(f[i], 14, 6) + ' ' + fixed(yield->worstRl[i], 12, 4) + ' ' +
                  fixed(yield->medianRl[i], 12, 4) + ' ' + fixed(yield->bestRl[i], 12, 4) + '\n')
                     .c_str(),
                 stdout);
    }
  } else if (o.csv.empty() && o.s1p.empty() && o.plots.empty() && o.smith.empty()) {
    // The bar only when the table does not go to the terminal it would cut into.
    ProgressBar bar("vtr-eval: table");
    char header[128];
    std::snprintf(header, sizeof header, "%14s %12s %12s %10s %9s %11s %13s %13s\n", "f/MHz", "Re G", "Im G",
                  "|G|", "RL/dB", "SWR", "R/ohm", "X/ohm");
    vtr::SweepProgress progress;
    if (::isatty(STDOUT_FILENO) == 0) progress = std::ref(bar);
    if (!writeStandardOutput(vtr::responseText(header, grid.size(), threads, rows, vtr::tableRow,
                                               vtr::kTableRowMax, progress, stop)))
      stop.throwIfRequested();
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const int parsed = parseArgs(argc, argv, o))
    return parsed < 0 ? vtr::stdoutWritten("vtr-eval", 0) : parsed;
  vtr::ProgressBar::choose(o.quiet, o.progress);
  std::vector<std::string> written;
  return vtr::runInterruptibly("vtr-eval", written,
                               [&](const vtr::StopCheck& stop) { return run(o, written, stop); });
}
