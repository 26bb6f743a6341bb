// The timing log (VTR_TIMING_LOG): the first picture, every present and
// the time from a key event to the picture that shows its effect, on the
// monotonic clock.
#include "platform/sdl2/sdl_platform.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "core/c_number_text.h"

namespace vtr {

namespace {

// CLOCK_MONOTONIC in seconds: the clock a measuring tool outside the
// program reads too.
double monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

// --- timing log ---

void SdlPlatform::logKeyEvent(std::uint32_t eventTicks) {
  if (!timing_.file) return;
  // The event's timestamp is SDL's millisecond tick count when the event
  // was queued: its age moves it onto the monotonic clock.
  const std::uint32_t age = SDL_GetTicks() - eventTicks;  // wraps like the ticks
  timing_.lastKeyEvent = monotonicSeconds() - (age < 10000 ? age : 0) / 1000.0;
}

void SdlPlatform::logIdle() {
  if (!timing_.file || timing_.handed < 0) return;
  timing_.awaiting = timing_.handed;
  timing_.handed = -1;
  timing_.idleVersion = display().version();
}

void SdlPlatform::logPresent() {
  if (!timing_.file) return;
  const double t = monotonicSeconds();
  const std::string seconds = fixedText(t, 6);
  if (!shownOnce_) std::fprintf(timing_.file, "first-present %s\n", seconds.c_str());
  std::fprintf(timing_.file, "present %s\n", seconds.c_str());
  if (timing_.awaiting >= 0 && display().version() != timing_.idleVersion) {
    std::fprintf(timing_.file, "key-to-present %s %s\n", fixedText(timing_.awaiting, 6).c_str(),
                 seconds.c_str());
    timing_.awaiting = -1;
  }
  std::fflush(timing_.file);
}

}  // namespace vtr
