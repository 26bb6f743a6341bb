// The process's worker threads: started once, on the first call that needs
// them, and kept waiting on a condition variable between calls, so that a
// short parallel loop costs a wake-up, not the start of a thread per core.
// One call has the workers at a time; a call made while they are busy (a
// second caller's thread, or a job that asks for workers itself) runs its
// work on its own thread instead of waiting, which gives the same results.
#pragma once

#include <cstddef>
#include <functional>

namespace vtr {

// The number of threads that `threads` asks for: 0 = all cores, at least 1.
int workerCount(int threads);

// Runs work() on `workers` threads at once and returns when every one has
// returned. Each call of work takes its share from a counter of its own
// and returns when nothing is left, so any number of threads, one
// included, does all of it. Without `poll` the calling thread is one of
// the workers; with it, the calling thread only waits and calls poll()
// about ten times a second.
void runOnWorkers(std::size_t workers, const std::function<void()>& work,
                  const std::function<void()>& poll = {});

}  // namespace vtr
