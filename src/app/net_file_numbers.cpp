// Free net-file numbers in a directory.
#include "app/net_file_numbers.h"

#include <filesystem>

namespace vtr {

std::string netFileName(int n) { return std::to_string(n) + ".vtr"; }

std::optional<int> firstFreeNetFiles(const std::string& dir, int count) {
  namespace fs = std::filesystem;
  for (int n = 1; n + count - 1 <= kLastNetFileNumber; ++n) {
    bool free = true;
    for (int i = 0; i < count && free; ++i) {
      std::error_code ec;
      if (fs::exists(fs::path(dir) / netFileName(n + i), ec) || ec) {
        free = false;
        n += i;  // the next try starts after the taken file
      }
    }
    if (free) return n;
  }
  return std::nullopt;
}

}  // namespace vtr
