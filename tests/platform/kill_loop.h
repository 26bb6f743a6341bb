// A writer killed at any moment: a child process repeats a write for ever
// and is killed with SIGKILL after varied short delays, again and again,
// so that kills land in every stage of a write. What the kills left behind
// is then checked by the test.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace vtr::test {

// Runs `write` in a loop in a child process and kills it `kills` times,
// each after a delay between 0 and `spread` (a fixed sequence of delays,
// so no run depends on chance; a spread of about one write's time lets
// kills land in every stage of it), stopping early once `seconds` have
// passed. Returns the number of children killed.
inline int killWhileWriting(const std::function<void()>& write, std::chrono::microseconds spread, int kills,
                            double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int done = 0;
  for (int i = 0; i < kills && std::chrono::steady_clock::now() < end; ++i) {
    const pid_t child = ::fork();
    if (child < 0) break;
    if (child == 0) {
      for (;;) write();
    }
    std::this_thread::sleep_for(spread * (i * 37 % 41) / 40);
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {}
    ++done;
  }
  return done;
}

// How long one call of `write` takes, here and now.
inline std::chrono::microseconds timeOf(const std::function<void()>& write) {
  const auto start = std::chrono::steady_clock::now();
  write();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

// The path of a new empty directory (mkdtemp), removed again by the object.
struct MadeDirectory {
  MadeDirectory() {
    std::string name = (std::filesystem::temp_directory_path() / "vtr_kill_XXXXXX").string();
    if (::mkdtemp(name.data())) path = name;
  }
  ~MadeDirectory() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  MadeDirectory(const MadeDirectory&) = delete;
  MadeDirectory& operator=(const MadeDirectory&) = delete;
  std::filesystem::path path;
};

}  // namespace vtr::test
