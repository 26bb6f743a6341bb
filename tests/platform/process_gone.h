// Whether the processes a test's command started have all ended: each
// writes its pid into a file, and each must be gone (or only a zombie
// waiting for its new parent) within a second.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace vtr::test {

// Whether a process is gone (or only a zombie waiting for its new parent).
inline bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Every process the command wrote into `pids` has ended, within a second.
inline void expectNothingLeft(const std::filesystem::path& pids, const std::string& what) {
  std::ifstream in(pids);
  int count = 0;
  for (pid_t pid = 0; in >> pid; ++count) {
    for (int i = 0; i < 100 && !gone(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone(pid)) << what << ": process " << pid << " still runs";
  }
  EXPECT_GT(count, 0) << what << ": no process recorded";
}

}  // namespace vtr::test
