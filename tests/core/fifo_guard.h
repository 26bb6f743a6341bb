// Runs a read of a FIFO that must not wait for a writer. Should the read
// wait after all, the test opens the FIFO's other end and closes it, which
// ends the read, so a fault shows as a failed test rather than a hung one.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace vtr::test {

inline void expectNoWaitOnFifo(const std::string& fifo, const std::function<void()>& read) {
  auto done = std::async(std::launch::async, read);
  if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "reading " << fifo << " waited for a writer";
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  }
  done.get();
}

}  // namespace vtr::test
