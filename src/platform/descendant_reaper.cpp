// The child subreaper of printer jobs and the sweep that ends the orphans
// handed to it.
#include "platform/descendant_reaper.h"

#include <algorithm>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#define VTR_HAS_SUBREAPER 1
#endif

namespace vtr {

#ifdef VTR_HAS_SUBREAPER

namespace {

// Reapers alive in the process, and whether it was a subreaper before the
// first of them (then the flag is left set).
int liveReapers = 0;  // armed ones
bool wasSubreaper = false;

// The parent pid in /proc/PID/stat ("pid (comm) state ppid ..."; comm may
// hold blanks and parentheses, so the last ')' ends it); -1 when unreadable.
pid_t parentOf(const char* pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[512];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return -1;
  buf[n] = '\0';
  const char* close = std::strrchr(buf, ')');
  if (!close || close[1] != ' ' || close[2] == '\0' || close[3] != ' ') return -1;
  char* end = nullptr;
  const long ppid = std::strtol(close + 4, &end, 10);
  return end == close + 4 ? -1 : static_cast<pid_t>(ppid);
}

// The children of this process, sorted.
std::vector<pid_t> children() {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  const pid_t self = ::getpid();
  while (const dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    if (parentOf(e->d_name) == self) found.push_back(static_cast<pid_t>(std::strtol(e->d_name, nullptr, 10)));
  }
  ::closedir(proc);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

void DescendantReaper::arm() {
  if (active_) return;
  if (liveReapers++ == 0) {
    int flag = 0;
    wasSubreaper = ::prctl(PR_GET_CHILD_SUBREAPER, &flag) == 0 && flag != 0;
    if (!wasSubreaper) ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  active_ = true;
  before_ = children();
}

void DescendantReaper::endStrays() {
  if (!active_) return;
  // Killing a stray hands its own children to this process; a bounded
  // number of rounds, so a command that forks without end cannot hold the
  // program here for ever.
  for (int round = 0; round < 1000; ++round) {
    bool any = false;
    for (const pid_t pid : children()) {
      if (std::binary_search(before_.begin(), before_.end(), pid)) continue;
      any = true;
      // It is a child of this process, so its pid stays its own until it
      // is reaped here.
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    if (!any) return;
  }
}

void DescendantReaper::release() {
  if (!active_) return;
  endStrays();
  active_ = false;
  if (--liveReapers == 0 && !wasSubreaper) ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

#else

void DescendantReaper::arm() {}
void DescendantReaper::endStrays() {}
void DescendantReaper::release() { active_ = false; }

#endif

DescendantReaper::~DescendantReaper() { release(); }

DescendantReaper::DescendantReaper(DescendantReaper&& other) noexcept
    : before_(std::move(other.before_)), active_(std::exchange(other.active_, false)) {}

DescendantReaper& DescendantReaper::operator=(DescendantReaper&& other) noexcept {
  if (this != &other) {
    release();
    before_ = std::move(other.before_);
    active_ = std::exchange(other.active_, false);
  }
  return *this;
}

}  // namespace vtr
