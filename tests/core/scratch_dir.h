// Directories of a test's own. Each is made new by mkdtemp in the temporary
// directory (TMPDIR, else /tmp), never under a fixed or guessable name: two
// test runs at once, or a run by another user after one that left its files
// behind, never meet in one. Each is removed with all it holds when it goes.
//
//   const test::ScratchDir dir("sink");      // <tmp>/vtr_sink_XXXXXX
//   std::ofstream(dir / "12.inp") << ...;    // dir.path(), dir.string()
//
//   const fs::path d = test::testScratchDir("pdf_");  // for helpers that
//   const fs::path r = test::testScratchRoot();       // hand out a path
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vtr::test {

// A new, empty directory (owner only), removed when this goes out of scope.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& label = "test") {
    std::string name = (std::filesystem::temp_directory_path() / ("vtr_" + label + "_XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a directory like " + name);
    path_ = name;
  }
  ~ScratchDir() {
    std::error_code ec;  // a destructor does not throw; what is left is under a name nobody reuses
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The directory this test program holds until it ends, made on first use,
// for helpers that return a path rather than hold a ScratchDir. (CTest runs
// each test in a program of its own.)
inline const std::filesystem::path& testScratchRoot() {
  static const ScratchDir root("tests");
  return root.path();
}

// A new, empty directory `<label><suite>.<test>` for the running test, in
// testScratchRoot(); asked for again, it is emptied again.
inline std::filesystem::path testScratchDir(const std::string& label) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir =
      testScratchRoot() / (info ? label + info->test_suite_name() + "." + info->name() : label);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace vtr::test
