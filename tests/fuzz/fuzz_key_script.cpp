// Fuzzes the key-script parser, then serves the queued input poll by poll
// (keys, repeats, idle polls, mouse motion, snapshots) for a bounded number
// of polls.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vtr::HeadlessPlatform io;
  io.enableFunctionKeys(true);
  int snapshots = 0;
  io.onSnapshot = [&snapshots](const std::string& kind, const std::string& file) {
    if ((kind != "png" && kind != "state") || file.empty()) __builtin_trap();
    ++snapshots;
  };
  const vtr::ScriptError err =
      vtr::queueKeyScript(io, std::string_view(reinterpret_cast<const char*>(data), size));
  if (err.message.empty() != (err.line == 0)) __builtin_trap();
  try {
    for (int i = 0; i < 20000; ++i) {
      const std::string k = io.pollKey();
      // A key is nothing, one character other than NUL, or NUL + scan code.
      if (k.size() > 2 || (k.size() == 1 && k[0] == '\0') || (k.size() == 2 && k[0] != '\0'))
        __builtin_trap();
      io.readMouseMotion();
      for (int n = 1; n <= 10; ++n) io.clearFunctionKeyMark(n);
    }
  } catch (const vtr::ScriptEnded&) {}
  return 0;
}
