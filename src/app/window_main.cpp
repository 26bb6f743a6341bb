// The window program: the workbench in an SDL2 window. It runs in the
// directory chosen by app/data_directory.h (where vtr.cfg, vtr.pic, net
// and load files are found).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/data_directory.h"
#include "app/startup.h"
#include "platform/sdl2/sdl_platform.h"
#include "state/program_state.h"
#include "tools/command_line.h"

#ifndef VTR_INSTALL_DATADIR
#define VTR_INSTALL_DATADIR "/usr/local/share/vantiro"
#endif

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: vtr [--dir DIR]\n"
    "The Smith chart workbench for designing and tuning impedance-matching\n"
    "networks, in a window of its own (Alt+Enter or F11: full screen; the ? key\n"
    "in the program lists the command keys; F12: a screenshot, screen-NNNN.png).\n"
    "\n"
    "  --dir DIR    run in DIR\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "The program reads and writes vtr.cfg, vtr.pic, net files (N.vtr) and load\n"
    "files (N.inp) in its run directory: DIR when given; else the current\n"
    "directory when it holds a vtr.cfg; else $XDG_DATA_HOME/vantiro (by default\n"
    "~/.local/share/vantiro). The default vtr.cfg and vtr.pic are copied into\n"
    "DIR and the data directory when missing there, never over the user's own.\n";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Where the default files are: beside the installed program
// (PREFIX/bin/vtr -> PREFIX/share/vantiro), in the build tree's run
// directory, or where the build installs them.
fs::path defaultsDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> candidates;
  if (!ec) {
    candidates.push_back(exe.parent_path().parent_path() / "share" / "vantiro");
    candidates.push_back(exe.parent_path() / "run");
  }
  candidates.emplace_back(VTR_INSTALL_DATADIR);
  return vtr::findDefaultsDir(candidates);
}

}  // namespace

int main(int argc, char** argv) {
  std::string namedDir;
  vtr::CommandLine line("vtr", kUsage);
  line.value("--dir", namedDir, "--dir needs a directory");
  if (const std::optional<int> done = line.parse(argc, argv)) return *done;

  std::error_code ec;
  if (!namedDir.empty() && !fs::is_directory(namedDir, ec))
    return line.bad("--dir: no such directory: " + namedDir);

  // The display first: without one nothing is created in the user's home.
  std::string error;
  std::unique_ptr<vtr::SdlPlatform> io = vtr::SdlPlatform::open(error);
  if (!io) {
    std::fprintf(stderr, "vtr: no display available (SDL: %s)\n", error.c_str());
    return 1;
  }

  vtr::RunDirectoryInputs in;
  in.namedDir = namedDir;
  in.currentDir = fs::current_path(ec);
  if (ec) {
    std::fprintf(stderr, "vtr: cannot read the current directory: %s\n", ec.message().c_str());
    return 1;
  }
  in.xdgDataHome = environment("XDG_DATA_HOME");
  in.home = environment("HOME");
  in.defaultsDir = defaultsDir();
  const vtr::RunDirectory run = vtr::chooseRunDirectory(in);
  if (run.dir.empty()) {
    std::fprintf(stderr, "vtr: %s\n", run.error.c_str());
    return run.reason == vtr::RunDirectoryReason::Named ? 2 : 1;
  }
  if (!run.warning.empty()) std::fprintf(stderr, "vtr: %s\n", run.warning.c_str());
  if (run.reason == vtr::RunDirectoryReason::NoHome)
    std::fprintf(stderr, "vtr: neither XDG_DATA_HOME nor HOME is set; running in the current directory\n");
  if (run.created) std::fprintf(stderr, "vtr: created the data directory %s\n", run.dir.c_str());
  fs::current_path(run.dir, ec);
  if (ec) {
    std::fprintf(stderr, "vtr: cannot enter %s: %s\n", run.dir.c_str(), ec.message().c_str());
    return 1;
  }

  // F12: screenshots into the run directory.
  io->setScreenshotDirectory(fs::current_path(ec).string());

  // The program state is large (arc and picture tables): it lives on the heap.
  // No exception leaves the program: one line says what ended it.
  try {
    auto st = std::make_unique<vtr::ProgramState>();
    // A click on the chart places the cursor: its screen pixel (its chart
    // coordinates start at the chart's corner, screen pixel 1, 1).
    io->setCursorSource([state = st.get()]() -> std::optional<vtr::SdlPlatform::ScreenPixel> {
      const double x = state->cursorX, y = state->cursorY;
      if (!(x >= 0 && x < 32768 && y >= 0 && y < 32768)) return std::nullopt;
      return vtr::SdlPlatform::ScreenPixel{static_cast<int>(x) + 1, static_cast<int>(y) + 1};
    });
    st->printerCommandTrusted = vtr::isUserDataDirectory(run.dir, in.xdgDataHome, in.home) ? 1 : 0;
    return vtr::runProgram(*st, *io, ".");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vtr: the program failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vtr: the program failed\n");
  }
  return 1;
}
