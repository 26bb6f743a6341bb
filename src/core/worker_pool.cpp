// The process's worker threads.
#include "core/worker_pool.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vtr {

int workerCount(int threads) {
  if (threads > 0) return threads;
  // Asked once: the C library reads it from a file each time.
  static const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

namespace {

class WorkerPool {
 public:
  // As many threads as cores: with a `poll`, the calling thread does none
  // of the work.
  WorkerPool() : size_(static_cast<std::size_t>(workerCount(0))) {}

  void run(std::size_t workers, const std::function<void()>& work, const std::function<void()>& poll) {
    std::unique_lock<std::mutex> own(runLock_, std::try_to_lock);
    const std::size_t helpers = own.owns_lock() ? std::min(size_, poll ? workers : workers - 1) : 0;
    if (helpers == 0) {
      work();
      return;
    }
    start();
    {
      const std::lock_guard<std::mutex> lock(m_);
      job_ = &work;
      slots_ = helpers;
    }
    wake_.notify_all();
    std::unique_lock<std::mutex> lock(m_);
    if (poll) {
      while (!idle_.wait_for(lock, std::chrono::milliseconds(100), [&] { return finished(); })) {
        lock.unlock();
        poll();
        lock.lock();
      }
    } else {
      lock.unlock();
      try {
        work();
      } catch (...) {
        // The helpers still hold `work`: let them finish first.
        lock.lock();
        slots_ = 0;
        idle_.wait(lock, [&] { return finished(); });
        job_ = nullptr;
        throw;
      }
      lock.lock();
      // Nothing is left: threads that have not woken yet need not.
      slots_ = 0;
      idle_.wait(lock, [&] { return finished(); });
    }
    job_ = nullptr;
  }

 private:
  bool finished() const { return slots_ == 0 && running_ == 0; }

  void start() {
    if (started_) return;
    // Never joined: the pool lives as long as the process.
    for (std::size_t i = 0; i < size_; ++i) std::thread([this] { loop(); }).detach();
    started_ = true;
  }

  void loop() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return slots_ > 0; });
      --slots_;
      ++running_;
      const std::function<void()>* job = job_;
      lock.unlock();
      (*job)();
      lock.lock();
      if (--running_ == 0 && slots_ == 0) idle_.notify_all();
    }
  }

  const std::size_t size_;
  std::mutex runLock_;  // held by the call that has the workers
  std::mutex m_;
  std::condition_variable wake_, idle_;
  const std::function<void()>* job_ = nullptr;
  std::size_t slots_ = 0;    // workers still to take up the job
  std::size_t running_ = 0;  // workers in it
  bool started_ = false;
};

// The pool of this process. A child made by fork (Python's multiprocessing)
// has none of its parent's threads: it starts a pool of its own, and the
// parent's copy, whose locks may have been held at the fork, is left alone.
WorkerPool& pool() {
  static std::mutex creation;
  static WorkerPool* current = nullptr;
  static pid_t owner = 0;
  const std::lock_guard<std::mutex> lock(creation);
  if (current == nullptr || owner != getpid()) {
    current = new WorkerPool;  // kept for the life of the process
    owner = getpid();
  }
  return *current;
}

}  // namespace

void runOnWorkers(std::size_t workers, const std::function<void()>& work, const std::function<void()>& poll) {
  if (workers <= 1 && !poll) return work();
  pool().run(std::max<std::size_t>(workers, 1), work, poll);
}

}  // namespace vtr
