// Ending everything a printer command started, also what left its process
// group (setsid) and lost its parent. While a reaper lives this process is
// a child subreaper (Linux prctl PR_SET_CHILD_SUBREAPER): such an orphan
// becomes a child of this process instead of init's, where it can be found
// and ended with the job. The flag is process-wide: it is set while any
// reaper is armed and put back as it was when the last one is released, so
// a program or a test binary is a subreaper only while one of its jobs
// runs. Children the process had before the reaper was armed are never
// touched. Elsewhere
// (the browser build) a reaper does nothing.
#pragma once

#include <sys/types.h>

#include <vector>

namespace vtr {

class DescendantReaper {
 public:
  DescendantReaper() = default;  // not armed: does nothing
  ~DescendantReaper();           // ends the strays and releases
  DescendantReaper(DescendantReaper&& other) noexcept;
  DescendantReaper& operator=(DescendantReaper&& other) noexcept;
  DescendantReaper(const DescendantReaper&) = delete;
  DescendantReaper& operator=(const DescendantReaper&) = delete;

  // Makes this process a subreaper (while armed) and notes its children;
  // before the job starts its first process.
  void arm();
  // Kills and reaps every child of this process that was not there when the
  // reaper was armed, and again the children that killing hands over, until
  // none is left.
  void endStrays();
  // Ends the strays and disarms.
  void release();

 private:
  std::vector<pid_t> before_;  // children already there, sorted
  bool active_ = false;
};

}  // namespace vtr
