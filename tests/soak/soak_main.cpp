// vtr-soak: runs the random-key soak for a range of seeds and prints the
// figures of each seed and the total. Exit status 1 if any check failed.
//
// usage: vtr-soak [--seeds FIRST-LAST] [--keys N] [--dir DIR] [--checked PER_MILLE] [--picture VTR_PIC]
//               [--screen-every KEY_PASSES]
//
// Each run works in a new folder of its own inside DIR (runs side by side
// never share one), with a folder per seed; a passing seed's folder is
// removed, and so is the run's when every seed passed.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "soak/soak_driver.h"

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: vtr-soak [--seeds FIRST-LAST] [--keys N] [--dir DIR] [--checked PER_MILLE] [--picture VTR_PIC] [--screen-every N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned first = 1, last = 1;
  long keys = 10000;
  int checked = -1;
  int screenEvery = 0;
  std::string dir = "soak_work";
  std::string picture;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    if (a == "--seeds") {
      const auto dash = v.find('-');
      first = static_cast<unsigned>(std::stoul(v.substr(0, dash)));
      last = dash == std::string::npos ? first : static_cast<unsigned>(std::stoul(v.substr(dash + 1)));
    } else if (a == "--keys") {
      keys = std::stol(v);
    } else if (a == "--dir") {
      dir = v;
    } else if (a == "--picture") {
      picture = std::filesystem::absolute(v).string();
    } else if (a == "--screen-every") {
      screenEvery = std::stoi(v);
    } else if (a == "--checked") {
      checked = std::stoi(v);
    } else {
      return usage();
    }
  }
  std::filesystem::create_directories(dir);
  dir = (std::filesystem::absolute(dir) / "run-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) {
    std::perror(dir.c_str());
    return 2;
  }
  // Whatever a command writes to the current folder lands here too.
  if (chdir(dir.c_str()) != 0) return 2;

  vtr::soak::Figures total;
  int failed = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (unsigned seed = first; seed <= last; ++seed) {
    vtr::soak::Options o;
    o.seed = seed;
    o.keys = keys;
    o.dir = dir + "/seed" + std::to_string(seed);
    o.picture = picture;
    if (checked >= 0) o.checkedPerMille = checked;
    if (screenEvery > 0) o.screenCheckEvery = screenEvery;
    const auto s0 = std::chrono::steady_clock::now();
    const vtr::soak::Outcome out = vtr::soak::runSoak(o);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
    const auto& f = out.figures;
    std::printf(
        "seed %u: %ld keys, %ld passes, %ld polls, %ld starts, %ld new networks, %ld screen-identity checks, "
        "%ld save-load checks, %ld undo-redo checks, %ld steps left by the leaving keys, %.1f s%s%s\n",
        seed, f.keys, f.passes, f.polls, f.programStarts, f.newNetworks, f.checkedCommands, f.saveLoadChecks,
        f.undoRedoChecks, f.leavingSent, secs,
        out.failure.empty() ? "" : "\n  FAILED: ", out.failure.c_str());
    std::fflush(stdout);
    if (!out.failure.empty()) ++failed;
    total.keys += f.keys, total.passes += f.passes, total.polls += f.polls;
    total.checkedCommands += f.checkedCommands, total.saveLoadChecks += f.saveLoadChecks;
    total.undoRedoChecks += f.undoRedoChecks;
    total.leavingSent += f.leavingSent;
    // A passing seed leaves nothing behind.
    if (out.failure.empty()) std::filesystem::remove_all(o.dir);
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "total: %u seeds, %ld keys, %ld passes, %ld polls, %ld screen-identity checks, %ld save-load checks, "
      "%ld undo-redo checks, %.1f s, %d failed\n",
      last - first + 1, total.keys, total.passes, total.polls, total.checkedCommands, total.saveLoadChecks,
      total.undoRedoChecks, secs, failed);
  if (failed == 0) std::filesystem::remove_all(dir);
  return failed == 0 ? 0 : 1;
}
