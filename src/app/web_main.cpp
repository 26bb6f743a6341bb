// The web program: the workbench in the browser, on the web backend. The
// page (web/vantiro_page.js) has mounted the data directory, kept in the
// browser's IndexedDB, at /data before this runs; vtr.cfg and vtr.pic come
// with the module in /app. Net files, load files, print jobs and screen
// pictures live in the data directory.
//
// Built only by the web build (web/CMakeLists.txt, emscripten); elsewhere
// this file is empty.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "app/startup.h"
#include "core/program_state.h"
#include "platform/web/web_platform.h"

EM_JS(void, vtr_page_program_ended, (int code), { Module.vtrPage.programEnded(code); });

int main() {
  // The module starts with the file-creation mask 0777, which would leave
  // every saved file without read permission (and unreadable after the next
  // start); the usual mask of a Unix session instead.
  ::umask(022);
  if (::chdir("/data") != 0) {
    // No data directory: the program still runs, its files are lost on reload.
    static_cast<void>(::chdir("/"));
  }
  // The program state is large (arc and picture tables): it lives on the heap.
  auto st = std::make_unique<vtr::ProgramState>();
  auto io = std::make_unique<vtr::WebPlatform>();
  const int code = vtr::runProgram(*st, *io, "/app");
  io->present();
  vtr_page_program_ended(code);
  return code;
}

#endif
