// The whole headless program for fuzz targets that feed it a file: one
// program started once per fuzzing process (Z0 50 ohm, f0 100 MHz, a start
// point and two elements), copied for every input, a data folder of its
// own, and the checks a run must pass afterwards. Header only: every .cpp
// of this folder is a fuzz target of its own.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/main_loop.h"
#include "app/startup.h"
#include "io/net_file.h"
#include "platform/headless/headless_platform.h"
#include "soak/soak_driver.h"

namespace vtr::fuzz {

// The running program's folder (vtr.cfg) and data folder, one per process,
// made new by mkdtemp (never a name an earlier run, or another user's, left
// behind) and removed when the process ends.
inline void removeRunDir();
inline const std::string& runDir() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / "vtr_fuzz_program_XXXXXX").string();
    if (::mkdtemp(d.data()) == nullptr) {
      std::perror("fuzz_program: mkdtemp");
      std::abort();
    }
    std::filesystem::create_directories(d + "/data");
    std::ofstream(d + "/vtr.cfg") << "299.792, 20, \"" << d << "/data/\", \"E\", 32, 32, 1, 2, 4, 56\n";
    return d;
  }();
  // Registered once the name is made, so it runs while the name still exists.
  [[maybe_unused]] static const bool removedAtExit = std::atexit(removeRunDir) == 0;
  return dir;
}
inline void removeRunDir() {
  std::error_code ec;
  std::filesystem::remove_all(runDir(), ec);
}

inline std::string dataFile(const std::string& name) { return runDir() + "/data/" + name; }

inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Serves every queued key, then a few idle polls so that deferred
// evaluations run; a pass that asks for a new network or the end stops it.
inline void runQueued(ProgramState& st, HeadlessPlatform& io) {
  io.queueIdle(4);
  try {
    for (int n = 0; n < 4000; ++n)
      if (runMainLoopPass(st, io) != PassResult::Continue) return;
  } catch (const ScriptEnded&) {}
}

// The started program, made on first use.
struct Started {
  std::unique_ptr<ProgramState> st = std::make_unique<ProgramState>();
  Framebuffer fb;
};

inline const Started& started() {
  static const Started s = [] {
    Started r;
    HeadlessPlatform io;
    io.queueKeys(" 50\r100\r");
    startUp(*r.st, io, runDir());
    startNewNetwork(*r.st, io);
    // A start point, a series inductor and a parallel capacitor.
    io.queueFunctionKey(9);
    io.queueFunctionKey(8);
    io.queueKeys("L0.1\rS");
    io.queueFunctionKey(8);
    io.queueKeys("C10\rP");
    runQueued(*r.st, io);
    r.fb = io.display();
    if (r.st->elemCount != 2) {
      std::fprintf(stderr, "fuzz_program: the started program holds %g elements, not 2\n", r.st->elemCount);
      std::abort();
    }
    return r;
  }();
  return s;
}

// A copy of the started program: its state and its screen on a new platform.
struct Program {
  std::unique_ptr<ProgramState> st;
  HeadlessPlatform io;
  Program() : st(std::make_unique<ProgramState>(*started().st)) {
    io.display() = started().fb;
    io.enableFunctionKeys(true);
  }
};

// After a start table (file 7 at the "I" "F" prompt): the start point
// follows f0 through the f0 keys, a new f0 (F5) and a short sweep, the
// elements are tuned and their parameters viewed; then every key is served.
inline void useStartTable(Program& p) {
  p.io.queueKeys("++--AZ");
  p.io.queueFunctionKey(5);
  p.io.queueKeys("250\r");
  p.io.queueKeys("!50\r300\r25\r1\r");
  p.io.queueKeys("U\x1b");
  runQueued(*p.st, p.io);
}

// Stops the fuzzer with the text of a broken invariant.
[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_program: %s\n", what.c_str());
  std::abort();
}

// After a run: state and screen within their bounds, and the net file of
// the state, read back into a copy, saves every field again as it was.
inline void checkProgram(Program& p) {
  if (std::string f = soak::stateFault(*p.st, true); !f.empty()) fail(f);
  if (std::string f = soak::screenFault(*p.st, p.io.display()); !f.empty()) fail(f);
  const std::string saved = formatNetFile(*p.st);
  auto back = std::make_unique<ProgramState>(*p.st);
  if (!parseNetFile(saved, *back)) fail("the saved net file is refused");
  if (std::string d = soak::netFileDiff(saved, formatNetFile(*back)); !d.empty())
    fail("a saved net file read back saves differently: " + d);
}

}  // namespace vtr::fuzz
