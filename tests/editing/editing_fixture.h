// Shared set-up of the editing tests: a fresh program state in English on a
// headless display with the chart viewport, Z0 = 50 ohm and f0 = 10 MHz,
// keys queued from a script, and readers of the screen text and prompt area.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"
#include "state/message_table.h"
#include "state/program_state.h"

namespace vtr::test {

template <class P = HeadlessPlatform>
class EditingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fillMessages(st.messages, "E");
    fb().setMode();
    fb().setViewport(1, 1, 470, 348);
    st.z0Ohm = 50;
    st.f0Mhz = 10;
  }

  Framebuffer& fb() { return io.display(); }

  void type(std::string_view script) {
    const ScriptError e = queueKeyScript(io, script);
    ASSERT_TRUE(e.message.empty()) << e.message;
  }

  std::string text(int row, int col, int len) {
    std::string s;
    for (int c = col; c < col + len; ++c) s += static_cast<char>(fb().cellChar(row, c));
    return s;
  }

  // The pixels of the prompt area (472,294)-(639,322).
  std::vector<int> promptPixels() {
    std::vector<int> px;
    for (int y = 294; y <= 322; ++y)
      for (int x = 472; x <= 639; ++x) px.push_back(fb().screenPixel(x, y));
    return px;
  }

  std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
  ProgramState& st = *state;
  P io;
};

}  // namespace vtr::test
