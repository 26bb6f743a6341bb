// The web program: the workbench in the browser, on the web backend. The
// page (web/page_program.js) has filled the data directory /data from the
// browser's storage before this runs; vtr.cfg and vtr.pic come with the
// module in /app. Net files, load files, print jobs and screen pictures live
// in the data directory.
//
// The page may ask for a start with a design (a shared link) and, while the
// program runs, for the text of the design on the screen (to share it, and
// to ask before the tab closes on changes), for the cursor's place (a tap
// on the chart moves the cursor there) and for the language (the page's
// own text follows it), for the chain, its path and its response, and
// for the yield of the last MonteCarlo run (the platform is watched for
// that run's answers). Those questions come from outside
// the program's loop, so this file keeps the one state of the run where its
// exported functions find it.
//
// Built only by the web build (web/CMakeLists.txt, emscripten); elsewhere
// this file is empty.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/monte_carlo.h"
#include "app/startup.h"
#include "chart/coordinate_map.h"
#include "core/c_number_text.h"
#include "core/error_policy.h"
#include "io/net_commands.h"
#include "io/net_file.h"
#include "network/point_quantities.h"
#include "platform/web/web_platform.h"
#include "rf/chain_response.h"
#include "rf/element_texts.h"
#include "rf/response_sweep.h"
#include "rf/tolerance_draw.h"
#include "rf/tolerance_yield.h"
#include "state/design_mapping.h"
#include "state/program_state.h"
#include "state/screen_layout.h"

// clang-format off
EM_JS(void, vtr_page_program_ended, (int code), { Module.vtrPage.programEnded(code); });
// The language the page chose from the browser ("I", "E"), into `out` (4 bytes).
EM_JS(void, vtr_page_start_language, (char* out), { stringToUTF8(Module.vtrPage.startLanguage(), out, 4); });
// The net file text of a shared link as bytes (malloc'd, NUL-terminated), or 0.
EM_JS(char*, vtr_page_start_design, (), { return Module.vtrPage.startDesign(); });
// clang-format on

namespace {

// The state of the run, for the page's questions; null before the start
// and after the end.
const vtr::ProgramState* runState = nullptr;
const vtr::WebPlatform* runPlatform = nullptr;
std::string designText;              // the last answer of vtr_design_text, kept for the page to read
std::string viewText;                // the last answer of vtr_design_view
std::vector<double> responseValues;  // the last answer of vtr_response

// A number of the view: the shortest text that reads back to it, or null
// for one JSON cannot hold.
std::string jsonNumber(double v) { return std::isfinite(v) ? vtr::shortestText(v) : "null"; }

// The readouts of one node, as the program's readout formulas give them.
std::string nodeJson(const vtr::ProgramState& st, int k) {
  const vtr::Complex g{st.nodeGamma[k][0], st.nodeGamma[k][1]};
  const vtr::PointQuantities q =
      vtr::computeQuantities(vtr::PointQuantities{}, g.re, g.im, st.z0Ohm, st.f0Mhz);
  const vtr::ResponseRow row = vtr::responseRow(st.f0Mhz, g, st.z0Ohm);
  std::string j = "{\"re\":" + jsonNumber(g.re) + ",\"im\":" + jsonNumber(g.im);
  j += ",\"r\":" + jsonNumber(q.r) + ",\"x\":" + jsonNumber(q.x);
  j += ",\"g\":" + jsonNumber(q.g) + ",\"b\":" + jsonNumber(q.b);
  j += ",\"mag\":" + jsonNumber(row.gammaMag) + ",\"deg\":" + jsonNumber(q.phaseDeg);
  j += ",\"swr\":" + jsonNumber(row.swr) + ",\"rl\":" + jsonNumber(row.returnLossDb);
  j += ",\"q\":" + jsonNumber(q.q) + "}";
  return j;
}

// A text of the view in JSON: only characters the program's kind,
// connection and unit letters use, none that needs escaping.
std::string jsonText(std::string_view t) {
  std::string j = "\"";
  for (const char c : t)
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') j += c;
  return j + "\"";
}

// The last MonteCarlo run (F10), as its prompts and its steps show it:
// the program keeps no result of it, only the generator's state, so the
// page's yield draws the same copies again (rf/tolerance_yield, as
// vtr-eval --monte-carlo does) from what is recorded here.
struct MonteCarloRun {
  int id = 0;  // 0: no run ended yet
  std::uint64_t seed = 0, endState = 0;
  vtr::Tolerances tol;
  double asked = 0;  // the trial count answered
  vtr::ChainModel nominal;
  std::string netText;  // the design the run started from
};

// A run seen so far: the prompt whose answer comes next (0..5 the six
// tolerances, 6 the trial count, 7 running), -1 outside a run.
struct MonteCarloWatch {
  int stage = -1;
  MonteCarloRun run, ended;
};
MonteCarloWatch monteCarlo;

// The web platform, watching the waits of the program for the F10 run.
// Each prompt of the run reads its number and leaves it in entryValue;
// the next prompt's title (or the first step of the run) shows that the
// answer was taken.
class WatchedWebPlatform : public vtr::WebPlatform {
 public:
  std::string pollKey() override {
    watch(false);
    return WebPlatform::pollKey();
  }
  std::string waitKey() override {
    watch(false);
    return WebPlatform::waitKey();
  }
  double waitForInput(double seconds) override {
    // Only the main loop waits without a time limit (a prompt's field waits in steps).
    watch(false, std::isinf(seconds));
    return WebPlatform::waitForInput(seconds);
  }
  std::string pollKeyWhileRunning() override {
    watch(true);
    return WebPlatform::pollKeyWhileRunning();
  }

 private:
  // Which tolerance prompt the title row shows: 0..5, or -1.
  int tolerancePrompt() const {
    if (!runState) return -1;
    const vtr::Messages& m = runState->messages;
    const std::string* titles[] = {&m.msgTolZ,       &m.msgTolC,          &m.msgTolL,
                                   &m.msgTolTLength, &m.msgTolTImpedance, &m.msgTolN};
    std::string shown;
    for (int c = 0; c < vtr::kPromptWidth; ++c)
      shown += static_cast<char>(display().cellChar(vtr::kPromptTitleRow, vtr::kStatusCol + c));
    for (int i = 0; i < 6; ++i)
      if (!titles[i]->empty() && shown.compare(0, titles[i]->size(), *titles[i]) == 0) return i;
    return -1;
  }

  void watch(bool running, bool mainLoop = false) {
    if (!runState) return;
    const vtr::ProgramState& st = *runState;
    MonteCarloWatch& w = monteCarlo;
    const int prompt = tolerancePrompt();
    if (prompt == 0 && w.stage != 0) {
      // The first prompt: the design and the generator as the run starts.
      w.stage = 0;
      w.run.seed = st.randomState;
      w.run.nominal = vtr::chainModel(st, 1);
      w.run.netText = vtr::formatNetFile(st);
      return;
    }
    if (w.stage < 0) return;
    double* answers[] = {&w.run.tol.z,    &w.run.tol.c,  &w.run.tol.l,
                         &w.run.tol.tlen, &w.run.tol.tz, &w.run.tol.n};
    if (w.stage <= 5 && prompt != w.stage && (prompt == w.stage + 1 || (w.stage == 5 && prompt < 0))) {
      *answers[w.stage] = st.entryValue;
      ++w.stage;
    } else if (w.stage == 6 && running) {
      w.run.asked = st.entryValue;
      w.stage = 7;
    } else if (w.stage == 7 && !running) {
      w.run.endState = st.randomState;
      w.run.id = w.ended.id + 1;
      w.ended = w.run;
      w.stage = -1;
    } else if (w.stage == 6 && mainLoop) {
      w.stage = -1;  // no trial ran
    } else if (w.stage <= 5 && prompt < 0) {
      w.stage = -1;  // the prompts left some other way
    }
  }
};

std::vector<double> yieldValues;  // the last answer of vtr_monte_carlo_yield
std::vector<double> pathValues;   // the last answer of vtr_chain_path
struct YieldQuestion {
  int id = 0, n = 0;
  double f1 = 0, f2 = 0, limit = 0;
  bool operator==(const YieldQuestion&) const = default;
};
YieldQuestion yieldAsked;

// The copies the run drew: from its seed, copy after copy, until the
// generator is where the run left it (at most the count answered); -1
// when it never gets there (the record is not of this run's copies).
long copiesDrawn(const MonteCarloRun& r) {
  // As the run takes its count: at most kMaxTrials, none for a negative one
  // (or one that is no number).
  const double asked = std::isfinite(r.asked) ? std::clamp(std::floor(r.asked), 0.0, vtr::kMaxTrials) : 0;
  const int count = std::clamp(vtr::toWhole(r.nominal.evalTo, 0, 8).value_or(0), 0, 8);
  std::uint64_t rng = r.seed;
  auto copy = r.nominal.elements;
  long k = 0;
  for (; rng != r.endState && k < static_cast<long>(asked); ++k)
    for (int e = 1; e <= count; ++e)
      vtr::drawElementCopy(copy[static_cast<std::size_t>(e)], r.nominal.elements[static_cast<std::size_t>(e)],
                           r.tol, rng);
  return rng == r.endState ? k : -1;
}

}  // namespace

extern "C" {

// The net file text of the design on the screen, or "" while there is no
// design worth keeping (no start point and no element). The page reads it
// before the next call.
EMSCRIPTEN_KEEPALIVE const char* vtr_design_text() {
  designText.clear();
  if (runState && (runState->nodeGamma[0][2] == 1 || runState->elemCount > 0))
    designText = vtr::formatNetFile(*runState);
  return designText.c_str();
}

// The cursor's place in chart pixels (relative to the chart's corner, as the
// program keeps it), packed as x * 65536 + y; -1 before the start.
EMSCRIPTEN_KEEPALIVE int vtr_cursor_place() {
  if (!runState) return -1;
  const double x = runState->cursorX, y = runState->cursorY;
  if (!(x >= 0 && x < 32768 && y >= 0 && y < 32768)) return -1;
  return static_cast<int>(x) * 65536 + static_cast<int>(y);
}

// The program's language: 1 Italian, 0 English, -1 before the start. The
// page asks at each picture, so its own text follows the language screen.
EMSCRIPTEN_KEEPALIVE int vtr_language() {
  if (!runState) return -1;
  return runState->langCode == "I" ? 1 : 0;
}

// Whether the program waits at its chart, where the keys the page's
// buttons type are commands (1), not answers to a prompt (0).
EMSCRIPTEN_KEEPALIVE int vtr_at_chart() { return runPlatform && runPlatform->atChart() ? 1 : 0; }

// The design and its readouts for the page's chain table, in JSON: f0,
// Z0, the selection and the element tuned last, each element (kind, value, unit,
// connection, auxiliary values, excluded from automatic tuning) and the
// readouts of every node evaluated (node 0 the start point, the last the
// input of the chain). The page asks after a picture that showed a change,
// at most once a frame.
EMSCRIPTEN_KEEPALIVE const char* vtr_design_view() {
  viewText.clear();
  if (!runState) return viewText.c_str();
  const vtr::ProgramState& st = *runState;
  const int count = st.elemCount >= 0 && st.elemCount <= 8 ? static_cast<int>(st.elemCount) : 0;
  viewText = "{\"f0\":" + jsonNumber(st.f0Mhz) + ",\"z0\":" + jsonNumber(st.z0Ohm);
  viewText += ",\"sel\":" + jsonNumber(st.selElem) + ",\"tuned\":" + jsonNumber(st.kElem);
  viewText += ",\"elements\":[";
  for (int k = 1; k <= count; ++k) {
    const vtr::ElementValues e = vtr::elementValues(st, k);
    if (k > 1) viewText += ",";
    viewText += "{\"kind\":" + jsonText(vtr::elementKindText(e)) + ",\"value\":" + jsonNumber(e.value);
    viewText +=
        ",\"unit\":" + jsonText(vtr::elementUnit(e)) + ",\"conn\":" + jsonText(vtr::elementConnectionText(e));
    viewText += ",\"aux\":[" + jsonNumber(e.aux0) + "," + jsonNumber(e.aux1) + "," + jsonNumber(e.aux2) + "]";
    viewText += ",\"noAuto\":" + std::string(st.noAutoFlag[k] == 1 ? "true" : "false") + "}";
  }
  viewText += "],\"nodes\":[";
  for (int k = 0; k <= count; ++k) {
    if (k > 0) viewText += ",";
    viewText += st.nodeGamma[0][2] == 1 ? nodeJson(st, k) : "null";
  }
  viewText += "]}";
  return viewText.c_str();
}

// The response of the design over n frequencies from f1 to f2 MHz (2 <= n
// <= 4001), as vtr-eval computes it (one point per arc): for each, f, the
// input Gamma (re, im), |Gamma|, SWR and return loss in dB (infinite where
// the readouts have no finite value). Null without a design or for a band
// the sweep cannot take.
EMSCRIPTEN_KEEPALIVE const double* vtr_response(double f1, double f2, int n) {
  responseValues.clear();
  if (!runState || runState->nodeGamma[0][2] != 1 || n < 2 || n > 4001 || !std::isfinite(f1) ||
      !std::isfinite(f2) || !(f1 > 0) || !(f2 > f1))
    return nullptr;
  const vtr::ChainModel model = vtr::chainModel(*runState, 1);
  const std::vector<double> f = vtr::frequenciesByPoints(f1, f2, static_cast<std::size_t>(n));
  const std::vector<vtr::Complex> gamma = vtr::sweepInputGamma(model, f, 1);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const vtr::ResponseRow r = vtr::responseRow(f[i], gamma[i], runState->z0Ohm);
    responseValues.insert(responseValues.end(),
                          {r.fMhz, r.gamma.re, r.gamma.im, r.gammaMag, r.swr, r.returnLossDb});
  }
  return responseValues.data();
}

// The number of the last MonteCarlo run that has ended (1, 2, ...), 0
// before the first. The page asks at each picture.
EMSCRIPTEN_KEEPALIVE int vtr_monte_carlo_run() { return monteCarlo.ended.id; }

// The yield of the last MonteCarlo run over n frequencies from f1 to f2 MHz
// (2 <= n <= 4001) within the SWR limit (>= 1): the copies F10 drew (its
// tolerances, from the generator's state it started with, as many as it
// ran) evaluated as vtr-eval --monte-carlo evaluates them. The values: the
// run's number, copies, copies within the limit at every frequency, the
// count answered, the six tolerances (percent), then per frequency f, the
// highest and the lowest SWR over the copies (infinite where a copy's is
// not finite). Null without a run, when the design is no longer the one
// the run started from, or for a band the sweep cannot take.
EMSCRIPTEN_KEEPALIVE const double* vtr_monte_carlo_yield(double f1, double f2, int n, double limit) {
  const MonteCarloRun& r = monteCarlo.ended;
  if (!runState || r.id == 0 || n < 2 || n > 4001 || !std::isfinite(f1) || !std::isfinite(f2) || !(f1 > 0) ||
      !(f2 > f1) || !(limit >= 1) || !std::isfinite(limit) || vtr::formatNetFile(*runState) != r.netText)
    return nullptr;
  const YieldQuestion q{r.id, n, f1, f2, limit};
  if (q == yieldAsked && !yieldValues.empty()) return yieldValues.data();
  yieldValues.clear();
  yieldAsked = q;
  const long copies = copiesDrawn(r);
  if (copies <= 0) return nullptr;
  const std::vector<double> f = vtr::frequenciesByPoints(f1, f2, static_cast<std::size_t>(n));
  std::uint64_t rng = r.seed;
  const vtr::YieldResult y =
      vtr::toleranceYield(r.nominal, r.tol, static_cast<std::size_t>(copies), f, limit, 1, rng);
  yieldValues = {static_cast<double>(r.id),
                 static_cast<double>(y.copies),
                 static_cast<double>(y.passing),
                 r.asked,
                 r.tol.z,
                 r.tol.c,
                 r.tol.l,
                 r.tol.tlen,
                 r.tol.tz,
                 r.tol.n};
  for (std::size_t i = 0; i < f.size(); ++i)
    yieldValues.insert(yieldValues.end(), {f[i], y.worstSwr[i], y.bestSwr[i]});
  return yieldValues.data();
}

// The path of the design as the chart shows it: the number of arcs, the
// start point's Gamma (re, im), then for each element's arc on the chart
// (element 1 first) its number of points and their Gamma, from the chart
// positions the program keeps to erase them. Null without a design.
EMSCRIPTEN_KEEPALIVE const double* vtr_chain_path() {
  pathValues.clear();
  if (!runState || runState->nodeGamma[0][2] != 1) return nullptr;
  const vtr::ProgramState& st = *runState;
  const int count = st.elemCount >= 0 && st.elemCount <= 8 ? static_cast<int>(st.elemCount) : 0;
  const int points = static_cast<int>(std::clamp(st.ptsPerArcDrawn, 0.0, 104.0));
  const auto at = [&](int p, int k) {
    return vtr::chartToGamma(st.arcPixels[static_cast<std::size_t>(2 * p)][static_cast<std::size_t>(k)],
                             st.arcPixels[static_cast<std::size_t>(2 * p + 1)][static_cast<std::size_t>(k)]);
  };
  const vtr::Complex start = at(0, 0);
  pathValues = {0, start.re, start.im};
  for (int k = 1; k <= count && st.nodeGamma[k][2] == 1; ++k) {
    pathValues[0] += 1;
    pathValues.push_back(static_cast<double>(points));
    for (int p = 1; p <= points; ++p) {
      const vtr::Complex g = at(p, k);
      pathValues.insert(pathValues.end(), {g.re, g.im});
    }
  }
  return pathValues.data();
}

}  // extern "C"

int main() {
  // The module starts with the file-creation mask 0777, which would leave
  // every saved file without read permission (and unreadable after the next
  // start); the usual mask of a Unix session instead.
  ::umask(022);
  if (::chdir("/data") != 0) {
    // No data directory: the program still runs, its files are lost on reload.
    static_cast<void>(::chdir("/"));
  }
  vtr::StartChoice start;
  char language[4] = {};
  vtr_page_start_language(language);
  start.language = language;
  if (char* design = vtr_page_start_design()) {
    start.netText = design;
    std::free(design);
  }
  // The program state is large (arc and picture tables): it lives on the heap.
  auto st = std::make_unique<vtr::ProgramState>();
  auto io = std::make_unique<WatchedWebPlatform>();
  runState = st.get();
  runPlatform = io.get();
  const int code = vtr::runProgram(*st, *io, "/app", start);
  runState = nullptr;
  runPlatform = nullptr;
  io->present();
  vtr_page_program_ended(code);
  return code;
}

#endif
