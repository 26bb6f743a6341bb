// Where the window program runs. The program reads and writes vtr.cfg,
// vtr.pic, net files and load files in its current directory; this picks
// that directory before it starts:
//   1. `--dir DIR`: DIR, which must exist;
//   2. else the current directory when it holds a vtr.cfg (a project folder);
//   3. else the user's data directory, $XDG_DATA_HOME/vantiro or
//      ~/.local/share/vantiro, created when missing.
// Into a named directory and the data directory the default vtr.cfg and
// vtr.pic (installed in share/vantiro) are copied when they are missing
// there; a file that is present is never replaced.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vtr {

// The files every run directory starts with.
inline constexpr const char* kDefaultRunFiles[] = {"vtr.cfg", "vtr.pic"};

// Everything the choice depends on, read by the caller (so tests need no
// environment and no real home).
struct RunDirectoryInputs {
  std::filesystem::path namedDir;     // --dir DIR; empty when not given
  std::filesystem::path currentDir;   // the directory the program started in
  std::string xdgDataHome;            // $XDG_DATA_HOME, "" when unset
  std::string home;                   // $HOME, "" when unset
  std::filesystem::path defaultsDir;  // the default files; empty when none found
};

enum class RunDirectoryReason { Named, CurrentHasConfig, DataDirectory, NoHome };

struct RunDirectory {
  std::filesystem::path dir;  // empty when no directory could be had
  RunDirectoryReason reason = RunDirectoryReason::Named;
  bool created = false;             // the data directory was made by this start
  std::vector<std::string> copied;  // default files copied by this start
  std::string warning;              // a default file that could not be copied
  std::string error;                // why `dir` is empty
};

// The user's data directory of the program: $XDG_DATA_HOME/vantiro when that
// variable holds an absolute path, else $HOME/.local/share/vantiro; empty
// when neither is usable.
std::filesystem::path userDataDirectory(const std::string& xdgDataHome, const std::string& home);

// Whether `dir` is the user's data directory (the same directory, also
// through links): its vtr.cfg is the user's own, so a printer destination
// in it is used without asking.
bool isUserDataDirectory(const std::filesystem::path& dir, const std::string& xdgDataHome,
                         const std::string& home);

// The first of `candidates` that holds one of the default files; empty when
// none does.
std::filesystem::path findDefaultsDir(const std::vector<std::filesystem::path>& candidates);

// Chooses the run directory as described above, creating the data directory
// and copying missing default files. Without a usable home the current
// directory is used (reason NoHome).
RunDirectory chooseRunDirectory(const RunDirectoryInputs& in);

}  // namespace vtr
