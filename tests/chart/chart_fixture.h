// Shared set-up of the chart tests: a fresh program state on a headless
// display with the chart frame, the chart viewport and the small images
// captured the way start-up makes them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/program_state.h"
#include "platform/framebuffer.h"
#include "platform/headless/headless_platform.h"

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
    // Legends and Q labels: text at row 1, column 1, captured from (0,1).
    auto text = [&](const char* s, int colour, int y1) {
      fb.printText(1, 1, s, colour);
      return fb.saveRect(0, 1, 15, y1);
    };
    st.legendZ = text("Z", 1, 15);
    st.legendY = text("Y", 2, 15);
    st.legendR = text("R", 4, 15);
    st.legendQ = text("Q", 8, 15);
    st.labelQ05 = text(".5", 8, 30);
    st.labelQ1 = text("1 ", 8, 30);
    st.labelQ2 = text("2 ", 8, 30);
    st.labelQ5 = text("5 ", 8, 30);
    fb.clearScreen();
    fb.rectOutline(0, 0, 471, 349, 14);
    fb.setViewport(1, 1, 470, 348);
    // One-pixel images and the box marker, captured in the chart viewport.
    SavedRect* dots[] = {&st.dotGreen, &st.dotWhite, &st.dotYellow, &st.dotLightGreen};
    const int colours[] = {2, 15, 14, 10};
    for (int i = 0; i < 4; ++i) {
      fb.setPixel(10, 10, colours[i]);
      *dots[i] = fb.saveRect(10, 10, 10, 10);
      fb.clearViewport();
    }
    fb.rectOutline(10, 10, 12, 12, 12);
    st.boxMarker = fb.saveRect(10, 10, 12, 12);
    fb.clearViewport();
  }
};

}  // namespace vtr::test
