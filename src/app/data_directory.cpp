// Choosing the run directory of the window program.
#include "app/data_directory.h"

#include <system_error>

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

// Copies each default file that `dir` lacks. The copy is written under a
// temporary name and renamed into place, so a failed copy never leaves a
// half file that a later start would take for the user's own.
void copyMissingDefaults(const fs::path& dir, const fs::path& defaults, RunDirectory& out) {
  if (defaults.empty()) return;
  for (const char* name : kDefaultRunFiles) {
    const fs::path target = dir / name;
    const fs::path source = defaults / name;
    if (isPresent(target) || !isPresent(source)) continue;
    // The temporary file lies in the same directory as the target, so the rename need not cross
    // file systems. For vtr.cfg it is ".vtr.cfg.new"; one left from an earlier start is
    // overwritten.
    const fs::path temp = dir / (std::string(".") + name + ".new");
    std::error_code ec;
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    // Looked up again after the copy because a POSIX rename replaces an existing file.
    if (!ec && !isPresent(target)) fs::rename(temp, target, ec);
    if (ec) {
      // A failed copy does not stop the start: only a warning is set, and the loop goes on to the
      // next file.
      out.warning = "cannot copy " + source.string() + " to " + target.string() + ": " + ec.message();
    } else if (isPresent(target)) {
      out.copied.emplace_back(name);
    }
    std::error_code ignored;
    fs::remove(temp, ignored);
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
