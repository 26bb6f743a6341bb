// Shared set-up of the chart tests: a fresh program state on a headless
// display with the chart frame, the chart viewport and the small images
// captured the way start-up makes them.
#pragma once

#include <cstdint>
#include <vector>

#include "app/startup.h"
#include "chart/chart_frame.h"
#include "platform/framebuffer.h"
#include "platform/headless/headless_platform.h"
#include "state/program_state.h"

namespace vtr::test {

inline std::vector<std::uint8_t> screenOf(const Framebuffer& fb) {
  const std::uint8_t* p = fb.attributes();
  return {p, p + kScreenWidth * kScreenHeight};
}

// Number of screen pixels in which two pictures differ.
inline int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

// Attribute of chart pixel (x, y).
inline int chartAttr(const Framebuffer& fb, int x, int y) { return fb.screenPixel(x + 1, y + 1); }

struct ChartFixture {
  ProgramState st;
  HeadlessPlatform io;
  Framebuffer& fb = io.display();

  ChartFixture() {
    makeLegendImages(st, fb);
    fb.clearScreen();
    drawChartFrame(fb);
    makeMarkerImages(st, fb);
  }
};

}  // namespace vtr::test
