// Screens to print in the printer tests and benchmarks: the chart frame
// alone, and a busy screen with the frame, text in several colours, lines
// and scattered pixels of every colour.
#pragma once

#include <random>

#include "chart/chart_frame.h"
#include "platform/framebuffer.h"

namespace vtr::test {

// Only the chart frame (0,0)-(471,349) in colour 14.
inline Framebuffer frameOnly() {
  Framebuffer fb;
  fb.setMode();
  drawChartFrame(fb);
  return fb;
}

inline Framebuffer busyScreen() {
  Framebuffer fb = frameOnly();
  fb.resetViewport();
  fb.printText(1, 60, "     50.0000 Ohm", 15);
  fb.printText(12, 60, "Type Val Conn Key Sel", 14);
  fb.printText(25, 61, "q=quit r=new ?=help", 3);
  fb.line(10, 340, 460, 5, 12);
  fb.line(480, 100, 639, 349, 1);
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> x(0, 639), y(0, 349), c(1, 15);
  for (int i = 0; i < 4000; ++i) fb.setPixel(x(gen), y(gen), c(gen));
  return fb;
}

}  // namespace vtr::test
