// Free net-file numbers in a directory.
#include "tools/net_file_numbers.h"

#include <filesystem>

#include "core/atomic_file.h"

namespace vtr {

namespace fs = std::filesystem;

// Names net files by number, finds a run of free numbers and writes the files. A number found free
// can be taken before the write, so with `fresh` the writer tries names again from there.
std::string netFileName(int n) { return std::to_string(n) + ".vtr"; }

std::optional<int> firstFreeNetFiles(const std::string& dir, int count) {
  for (int n = 1; n + count - 1 <= kLastNetFileNumber; ++n) {
    bool free = true;
    for (int i = 0; i < count && free; ++i) {
      std::error_code ec;
      // A failed check counts as taken, so a directory that can't be examined yields no number.
      if (fs::exists(fs::path(dir) / netFileName(n + i), ec) || ec) {
        free = false;
        // With count 3 and 2.vtr taken, n = 1 becomes 2 here and 3 by the loop's ++n.
        n += i;  // the next try starts after the taken file
      }
    }
    if (free) return n;
  }
  return std::nullopt;
}

std::string writeNumberedNetFile(const std::string& dir, int& n, bool fresh, bool replace,
                                 std::string_view text, std::string& error) {
  const auto pathOf = [&](int number) { return (fs::path(dir) / netFileName(number)).string(); };
  if (!fresh) {
    const std::string path = pathOf(n);
    return writeFileAtomically(path, text, error, replace ? Overwrite::Allowed : Overwrite::Never)
               ? path
               : std::string();
  }
  // A number someone took since the numbers were chosen is passed over.
  int tried = n - 1;
  const auto nextName = [&]() -> std::string {
    return ++tried <= kLastNetFileNumber ? pathOf(tried) : std::string();
  };
  const std::string path = writeFileUnderFreeName(nextName, text, error);
  // On failure the caller's n stays as it was.
  if (!path.empty()) n = tried;
  if (path.empty() && error == kNameTaken) error = "no file number free up to 999999";
  return path;
}

}  // namespace vtr
