// The web program: the workbench in the browser, on the web backend. The
// page (web/vantiro_page.js) has filled the data directory /data from the
// browser's storage before this runs; vtr.cfg and vtr.pic come with the
// module in /app. Net files, load files, print jobs and screen pictures live
// in the data directory.
//
// The page may ask for a start with a design (a shared link) and, while the
// program runs, for the text of the design on the screen (to share it, and
// to ask before the tab closes on changes) and for the cursor's place (a tap
// on the chart moves the cursor there). Those questions come from outside
// the program's loop, so this file keeps the one state of the run where its
// exported functions find it.
//
// Built only by the web build (web/CMakeLists.txt, emscripten); elsewhere
// this file is empty.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/program_state.h"
#include "io/net_commands.h"
#include "io/net_file.h"
#include "platform/web/web_platform.h"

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
std::string designText;  // the last answer of vtr_design_text, kept for the page to read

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
  const int code = vtr::runProgram(*st, *io, "/app", start);
  runState = nullptr;
  io->present();
  vtr_page_program_ended(code);
  return code;
}

#endif
