// Choosing the run directory of the window program.
#include "app/data_directory.h"

#include <cstddef>
#include <string>
#include <system_error>

#include "core/atomic_file.h"
#include "core/regular_file.h"

namespace vtr {

namespace fs = std::filesystem;

namespace {

// The error_code form does not throw on a file system error: a path that cannot be examined counts
// as no directory.
bool isDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// symlink_status does not follow links, so a link whose target is gone still counts as present and
// is not replaced by a default.
bool isPresent(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Far above the size of either default file.
constexpr std::size_t kDefaultFileLimit = std::size_t{1} << 20;

// Copies each default file that `dir` lacks, through the safe writer: a
// failed copy never leaves a half file that a later start would take for
// the user's own, and two starts at once never share a temporary name (the
// name appears only complete, so neither sees the other's half copy).
void copyMissingDefaults(const fs::path& dir, const fs::path& defaults, RunDirectory& out) {
  if (defaults.empty()) return;
  for (const char* name : kDefaultRunFiles) {
    const fs::path target = dir / name;
    const fs::path source = defaults / name;
    if (isPresent(target) || !isPresent(source)) continue;
    const RegularFileRead file = readRegularFile(source.string(), kDefaultFileLimit);
    std::string error;
    if (!file.read() || file.longer) {
      error = file.longer ? "the file is too large" : "it cannot be read";
    } else if (isPresent(target)) {
      continue;  // made meanwhile: the user's, or another start's copy
    } else {
      writeFileAtomically(target.string(), file.bytes, error);
    }
    if (!error.empty()) {
      out.warning = "cannot copy " + source.string() + " to " + target.string() + ": " + error;
    } else {
      out.copied.emplace_back(name);
    }
  }
}

}  // namespace

fs::path userDataDirectory(const std::string& xdgDataHome, const std::string& home) {
  // A relative $XDG_DATA_HOME is not valid and is ignored.
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "vantiro";
  if (!home.empty()) return fs::path(home) / ".local" / "share" / "vantiro";
  return {};
}

bool isUserDataDirectory(const fs::path& dir, const std::string& xdgDataHome, const std::string& home) {
  const fs::path data = userDataDirectory(xdgDataHome, home);
  std::error_code ec;
  // equivalent fails when a path does not exist; that counts as "not the same".
  return !data.empty() && fs::equivalent(dir, data, ec) && !ec;
}

fs::path findDefaultsDir(const std::vector<fs::path>& candidates) {
  for (const fs::path& dir : candidates)
    for (const char* name : kDefaultRunFiles)
      if (!dir.empty() && isPresent(dir / name)) return dir;
  return {};
}

RunDirectory chooseRunDirectory(const RunDirectoryInputs& in) {
  RunDirectory out;
  if (!in.namedDir.empty()) {
    out.reason = RunDirectoryReason::Named;
    if (!isDir(in.namedDir)) {
      out.error = "no such directory: " + in.namedDir.string();
      return out;
    }
    out.dir = in.namedDir;
    copyMissingDefaults(out.dir, in.defaultsDir, out);
    return out;
  }
  // A project folder is used as it is: no defaults are copied into it, even if vtr.pic is missing.
  if (isPresent(in.currentDir / "vtr.cfg")) {
    out.reason = RunDirectoryReason::CurrentHasConfig;
    out.dir = in.currentDir;
    return out;
  }
  const fs::path data = userDataDirectory(in.xdgDataHome, in.home);
  if (data.empty()) {
    out.reason = RunDirectoryReason::NoHome;
    out.dir = in.currentDir;
    return out;
  }
  out.reason = RunDirectoryReason::DataDirectory;
  if (!isDir(data)) {
    std::error_code ec;
    // Makes missing parents too, such as ~/.local/share.
    fs::create_directories(data, ec);
    if (ec || !isDir(data)) {
      out.error = "cannot create " + data.string() + (ec ? ": " + ec.message() : "");
      return out;
    }
    out.created = true;
  }
  out.dir = data;
  copyMissingDefaults(out.dir, in.defaultsDir, out);
  return out;
}

}  // namespace vtr
