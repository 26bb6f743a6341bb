// vtr-replay: runs the program on the headless backend from a key script
// and writes the screen as a PNG, the state as JSON and the printer bytes.
//
//   vtr-replay [--dir DIR] [--png FILE] [--state FILE] [--printer FILE]
//              [--png-scale WxH] [--png-crop WxH+X+Y] SCRIPT
//
// DIR is the working directory of the run (vtr.cfg, vtr.pic, net and load
// files). Output files, the script and the files of {png}/{state} snapshots
// given as relative paths are relative to the directory vtr-replay was
// started in. --png-crop and --png-scale shape every PNG of the run (the
// final one and the snapshots): a rectangle of the screen, then a scale
// (repeated pixels where a side grows, averaged ones where it shrinks). Exit codes: 0 when the script is exhausted (or
// the program's own code when the user quits), 1 when an output cannot be
// written or the program fails, 2 for a bad command line, an unreadable
// script or a fault in the script.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/state_dump.h"
#include "core/atomic_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"
#include "platform/png/png_writer.h"
#include "state/program_state.h"
#include "tools/command_line.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: vtr-replay [OPTION]... SCRIPT\n"
    "Runs the workbench without a window: the keys come from SCRIPT, a key\n"
    "script (one character per key, {Enter}, {F8}, {Up}, {repeat A 20},\n"
    "{idle 100}, {mouse DX DY BUTTONS}, {png FILE}, {state FILE}).\n"
    "\n"
    "  --dir DIR            run in DIR (vtr.cfg, vtr.pic, net and load files);\n"
    "                       default: the current directory\n"
    "  --png FILE           write the last screen as a PNG\n"
    "  --state FILE         write the program state as JSON\n"
    "  --printer FILE       write the printer bytes\n"
    "  --png-crop WxH+X+Y   PNGs show this rectangle of the 640x350 screen\n"
    "  --png-scale WxH      PNGs are scaled to W x H pixels (enlarged sides repeat\n"
    "                       pixels, reduced ones average them); 640x480 shows the\n"
    "                       screen at its 4:3 shape\n"
    "  -h, --help           show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Relative file names are taken from the directory vtr-replay started in.\n"
    "Exit status: 0 script done, 1 an output failed, 2 bad command line or script.\n";

struct Options {
  std::string dir = ".";
  std::string png, state, printer, script;
  vtr::PngLayout layout;
};

int usage(const std::string& problem) {
  std::fprintf(stderr, "vtr-replay: %s (see vtr-replay --help)\n", problem.c_str());
  return 2;
}

// Reads a whole number 1..kMaxPngSide at `p`; advances `p`.
bool readSide(const char*& p, const char* end, int& out) {
  const auto [next, ec] = std::from_chars(p, end, out);
  if (ec != std::errc() || next == p || out < 1 || out > vtr::kMaxPngSide) return false;
  p = next;
  return true;
}

// "WxH", and with `offset` "WxH+X+Y".
bool parseGeometry(const std::string& text, bool offset, int& w, int& h, int& x, int& y) {
  const char* p = text.data();
  const char* end = p + text.size();
  if (!readSide(p, end, w) || p == end || *p++ != 'x' || !readSide(p, end, h)) return false;
  if (!offset) return p == end;
  if (p == end || *p++ != '+') return false;
  const auto rx = std::from_chars(p, end, x);
  if (rx.ec != std::errc() || rx.ptr == p) return false;
  p = rx.ptr;
  if (p == end || *p++ != '+') return false;
  const auto ry = std::from_chars(p, end, y);
  return ry.ec == std::errc() && ry.ptr != p && ry.ptr == end;
}

// Parses the command line; returns 0 or the exit code for a bad one (or
// after the help or the version).
int parseArgs(int argc, char** argv, Options& o) {
  std::string scale, crop;
  std::vector<std::string> scripts;
  vtr::CommandLine line("vtr-replay", kUsage);
  line.value("--dir", o.dir, "--dir needs a value");
  line.value("--png", o.png, "--png needs a value");
  line.value("--state", o.state, "--state needs a value");
  line.value("--printer", o.printer, "--printer needs a value");
  line.value("--png-scale", scale, "--png-scale needs a value");
  line.value("--png-crop", crop, "--png-crop needs a value");
  line.arguments(scripts);
  if (const std::optional<int> done = line.parse(argc, argv)) return *done == 0 ? -1 : *done;
  if (scripts.size() > 1) return usage("more than one script given");
  if (!scripts.empty()) o.script = scripts.front();
  int unused = 0;
  if (!scale.empty() && !parseGeometry(scale, false, o.layout.outWidth, o.layout.outHeight, unused, unused))
    return usage("--png-scale wants WxH, each 1.." + std::to_string(vtr::kMaxPngSide) + ": " + scale);
  if (!crop.empty() && (!parseGeometry(crop, true, o.layout.width, o.layout.height, o.layout.x, o.layout.y) ||
                        !vtr::isValidLayout(o.layout)))
    return usage("--png-crop wants WxH+X+Y inside the 640x350 screen: " + crop);
  if (o.script.empty()) return usage("no script given");
  return 0;
}

// The largest script read; a longer one (an endless device) is refused.
constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

enum class ScriptRead { Ok, Unreadable, TooLarge };

// The stream's read turns a read error (a directory) into badbit.
ScriptRead readScriptFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ScriptRead::Unreadable;
  out.clear();
  std::string chunk(std::size_t{1} << 16, '\0');
  while (out.size() <= kMaxScriptBytes) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    out.append(chunk.data(), static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (!in) break;
  }
  if (in.bad()) return ScriptRead::Unreadable;
  return out.size() > kMaxScriptBytes ? ScriptRead::TooLarge : ScriptRead::Ok;
}

// Writes the files that are asked for; returns false if one failed.
struct Outputs {
  fs::path startDir;  // where relative output paths point
  vtr::PngLayout layout;

  std::string resolve(const std::string& p) const {
    const fs::path path(p);
    return (path.is_absolute() ? path : startDir / path).string();
  }

  bool png(const vtr::HeadlessPlatform& io, const std::string& file) const {
    std::string error;
    if (vtr::writePng(io.display(), resolve(file), layout, &error)) return true;
    std::fprintf(stderr, "vtr-replay: %s\n", error.c_str());
    return false;
  }

  bool state(vtr::ProgramState& st, const vtr::HeadlessPlatform& io, const std::string& file) const {
    std::string error;
    if (vtr::writeStateFile(st, io, resolve(file), &error)) return true;
    std::fprintf(stderr, "vtr-replay: %s\n", error.c_str());
    return false;
  }

  bool printer(const vtr::HeadlessPlatform& io, const std::string& file) const {
    std::string error;
    if (vtr::writeFileAtomically(resolve(file), io.printerBytes(), error)) return true;
    std::fprintf(stderr, "vtr-replay: cannot write %s: %s\n", resolve(file).c_str(), error.c_str());
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (const int bad = parseArgs(argc, argv, opt)) return bad < 0 ? 0 : bad;

  std::error_code ec;
  Outputs out{fs::current_path(ec), opt.layout};
  if (ec) {
    std::fprintf(stderr, "vtr-replay: cannot read the current directory\n");
    return 2;
  }

  std::string scriptText;
  switch (readScriptFile(out.resolve(opt.script), scriptText)) {
    case ScriptRead::Ok:
      break;
    case ScriptRead::Unreadable:
      std::fprintf(stderr, "vtr-replay: %s: cannot read the script\n", opt.script.c_str());
      return 2;
    case ScriptRead::TooLarge:
      std::fprintf(stderr, "vtr-replay: %s: the script is longer than %zu MiB\n", opt.script.c_str(),
                   kMaxScriptBytes >> 20);
      return 2;
  }

  vtr::ProgramState st;
  vtr::HeadlessPlatform io;
  if (const vtr::ScriptError err = vtr::queueKeyScript(io, scriptText); !err.message.empty()) {
    std::fprintf(stderr, "vtr-replay: %s: %s\n", opt.script.c_str(), err.message.c_str());
    return 2;
  }

  bool outputsOk = true;
  io.onSnapshot = [&](const std::string& kind, const std::string& file) {
    if (kind == "png") outputsOk = out.png(io, file) && outputsOk;
    else if (kind == "state") outputsOk = out.state(st, io, file) && outputsOk;
  };

  fs::current_path(opt.dir, ec);
  if (ec) {
    std::fprintf(stderr, "vtr-replay: cannot enter directory %s: %s\n", opt.dir.c_str(),
                 ec.message().c_str());
    return 2;
  }

  int code = 0;
  try {
    code = vtr::runProgram(st, io, ".");
  } catch (const vtr::ScriptEnded&) {
    code = 0;
  } catch (const std::exception& e) {
    // Not a way the program ends: report it, still leave the files behind.
    std::fprintf(stderr, "vtr-replay: the program failed: %s\n", e.what());
    code = 1;
  } catch (...) {
    std::fprintf(stderr, "vtr-replay: the program failed\n");
    code = 1;
  }

  if (!opt.png.empty()) outputsOk = out.png(io, opt.png) && outputsOk;
  if (!opt.state.empty()) outputsOk = out.state(st, io, opt.state) && outputsOk;
  if (!opt.printer.empty()) outputsOk = out.printer(io, opt.printer) && outputsOk;
  if (!outputsOk && code == 0) code = 1;
  return code;
}
