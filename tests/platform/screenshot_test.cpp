// Screenshot files: numbered names in a directory, never an existing file
// overwritten, the same bytes as the headless driver's picture of the screen,
// and a name only ever with the whole picture, whenever the writer is killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../core/scratch_dir.h"
#include "core/atomic_file.h"
#include "kill_loop.h"
#include "platform/png/png_writer.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    fb.setPixel(10, 20, 14);
    fb.setPixel(639, 349, 15);
  }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string shot() {
    std::string error;
    const std::string path = writeNewScreenshot(fb, dir.string(), &error);
    EXPECT_FALSE(path.empty()) << error;
    return fs::path(path).filename().string();
  }
  const test::ScratchDir scratch{"screenshot"};
  fs::path dir;
  Framebuffer fb;
};

TEST_F(Screenshot, NumbersFollowOnAndMatchTheDriversPicture) {
  EXPECT_EQ(shot(), "screen-0001.png");
  EXPECT_EQ(shot(), "screen-0002.png");
  std::string error;
  ASSERT_TRUE(writePng(fb, (dir / "replay.png").string(), &error)) << error;
  const std::string picture = readFile(dir / "replay.png");
  EXPECT_EQ(picture.substr(1, 3), "PNG");
  EXPECT_EQ(readFile(dir / "screen-0001.png"), picture);
  EXPECT_EQ(readFile(dir / "screen-0002.png"), picture);
}

TEST_F(Screenshot, ExistingFilesAreNeverOverwritten) {
  // Names that are not screenshots' own do not count.
  put("screen-0041.png", "mine");
  put("screen-12.png", "x");
  put("screen-9x99.png", "x");
  put("screen-0500.txt", "x");
  EXPECT_EQ(shot(), "screen-0042.png");
  EXPECT_EQ(readFile(dir / "screen-0041.png"), "mine");
  // Once 9999 is taken the lowest free number follows.
  put("screen-9999.png", "last");
  put("screen-0001.png", "first");
  EXPECT_EQ(shot(), "screen-0002.png");
  EXPECT_EQ(readFile(dir / "screen-9999.png"), "last");
  EXPECT_EQ(readFile(dir / "screen-0001.png"), "first");
}

TEST_F(Screenshot, AMissingDirectoryIsReported) {
  std::string error;
  EXPECT_TRUE(writeNewScreenshot(fb, (dir / "none").string(), &error).empty());
  EXPECT_NE(error.find("none"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "none"));
}

// Killed at any moment, the writer leaves whole pictures under their
// numbers and, at most, temporaries that the numbering does not count and
// that go with the writer's stale temporaries.
TEST_F(Screenshot, AKilledWriterLeavesOnlyWholePictures) {
  test::MadeDirectory made;
  ASSERT_FALSE(made.path.empty());
  const std::string shots = made.path.string();
  const auto write = [&] { writeNewScreenshot(fb, shots); };
  const auto spread = test::timeOf(write);
  const std::string picture = readFile(made.path / "screen-0001.png");
  ASSERT_EQ(picture.substr(1, 3), "PNG");
  EXPECT_GT(test::killWhileWriting(write, spread * 3 / 2, 40, 4), 0);

  int highest = 0;
  for (const auto& e : fs::directory_iterator(made.path)) {
    const std::string name = e.path().filename().string();
    if (name.find(".vtr-part-") != std::string::npos) {
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(2));
      continue;
    }
    ASSERT_EQ(name.size(), 15u) << name;
    highest = std::max(highest, std::stoi(name.substr(7, 4)));
    EXPECT_EQ(readFile(e.path()), picture) << name;
  }
  std::string error;
  char next[32];
  std::snprintf(next, sizeof next, "screen-%04d.png", highest + 1);
  EXPECT_EQ(writeNewScreenshot(fb, shots, &error), (made.path / next).string()) << error;
  removeStaleTemporaries(shots);
  for (const auto& e : fs::directory_iterator(made.path)) {
    EXPECT_EQ(e.path().filename().string().find(".vtr-part-"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace vtr
