// Reading only regular files, to a limit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/regular_file.h"
#include "fifo_guard.h"
#include "scratch_dir.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;
using Status = RegularFileRead::Status;

// Checks readRegularFile against real file system entries: what a byte limit returns, and which
// kinds of path are refused. GoogleTest builds a new fixture per test, so the scratch directory
// exists before SetUp copies its path into dir, and goes with the fixture.
class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = scratch.path(); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, so it is flushed and closed at the semicolon, before the caller
    // can read the file; opening it truncates what an earlier case wrote under the same name.
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  const test::ScratchDir scratch{"regular_file"};
  fs::path dir;
};

TEST_F(RegularFileTest, ReadsToTheLimitAndSaysWhetherTheFileGoesOn) {
  const std::string big(200000, 'x');  // longer than one read buffer
  struct Case {
    std::string bytes;
    std::size_t limit;
    std::string expected;
    // True when bytes remain past the limit: 11 bytes with limit 10 give the first 10 and true, 10
    // bytes give false.
    bool longer;
  } const cases[] = {
      {"", 10, "", false},
      {"abc", 10, "abc", false},
      {"abcdefghij", 10, "abcdefghij", false},  // exactly the limit
      {"abcdefghijk", 10, "abcdefghij", true},
      {"abc", 0, "", true},
      {big, 1 << 20, big, false},
      {big, 150000, big.substr(0, 150000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes, limit " + std::to_string(c.limit));
    const RegularFileRead r = readRegularFile(write("f", c.bytes), c.limit);
    ASSERT_EQ(r.status, Status::Read);
    EXPECT_EQ(r.bytes, c.expected);
    EXPECT_EQ(r.longer, c.longer);
  }
}

TEST_F(RegularFileTest, NoRegularFileIsNotOpened) {
  fs::create_directories(path("a_directory"));
  ASSERT_EQ(::mkfifo(path("a_fifo").c_str(), 0600), 0);
  for (const std::string& p : {path("missing"), path("a_directory"), std::string("/dev/null")}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(readRegularFile(p, 100).status, Status::NotOpened);
  }
  // Opening a FIFO for reading normally blocks until a writer comes, so this path stays out of the
  // loop above.
  test::expectNoWaitOnFifo(
      path("a_fifo"), [&] { EXPECT_EQ(readRegularFile(path("a_fifo"), 100).status, Status::NotOpened); });
  // A device that never ends is not read for ever.
  if (fs::exists("/dev/zero")) {
    EXPECT_EQ(readRegularFile("/dev/zero", 100).status, Status::NotOpened);
  }
}

}  // namespace
}  // namespace vtr
