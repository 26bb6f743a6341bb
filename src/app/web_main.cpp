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
// own text follows it). Those questions come from outside
// the program's loop, so this file keeps the one state of the run where its
// exported functions find it.
//
// Built only by the web build (web/CMakeLists.txt, emscripten); elsewhere
// this file is empty.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "core/c_number_text.h"
#include "io/net_commands.h"
#include "io/net_file.h"
#include "network/point_quantities.h"
#include "platform/web/web_platform.h"
#include "rf/chain_response.h"
#include "rf/element_texts.h"
#include "rf/response_sweep.h"
#include "state/design_mapping.h"
#include "state/program_state.h"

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
  auto io = std::make_unique<vtr::WebPlatform>();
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
