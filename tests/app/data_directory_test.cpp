#include "app/data_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../core/scratch_dir.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A scratch tree: an installed share directory with both default files, a
// home, a working directory.
class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = scratch.path();
    share = root / "usr/share/vantiro";
    home = root / "home";
    work = root / "work";
    data = home / ".local/share/vantiro";
    fs::create_directories(share);
    fs::create_directories(home);
    fs::create_directories(work);
    writeText(share / "vtr.cfg", "299.792, 20, \"\", \"\", 32, 32, 1, 2, 4, 56\r\n");
    writeText(share / "vtr.pic", "PICTURE");
    in.currentDir = work;
    in.home = home.string();
    in.defaultsDir = share;
  }

  const test::ScratchDir scratch{"data_dir"};
  fs::path root, share, home, work, data;
  RunDirectoryInputs in;
};

TEST_F(DataDirectoryTest, FirstStartFillsTheDataDirectoryAndASecondKeepsTheUsersFiles) {
  const RunDirectory first = chooseRunDirectory(in);
  ASSERT_TRUE(first.error.empty()) << first.error;
  EXPECT_EQ(first.dir, data);
  EXPECT_EQ(first.reason, RunDirectoryReason::DataDirectory);
  EXPECT_TRUE(first.created);
  EXPECT_EQ(first.copied, (std::vector<std::string>{"vtr.cfg", "vtr.pic"}));
  EXPECT_EQ(readText(data / "vtr.cfg"), readText(share / "vtr.cfg"));
  EXPECT_EQ(readText(data / "vtr.pic"), "PICTURE");

  // The user changes the configuration and loses the picture: the next
  // start keeps the one and restores the other, leaving no temporary file.
  writeText(data / "vtr.cfg", "mine");
  fs::remove(data / "vtr.pic");
  const RunDirectory second = chooseRunDirectory(in);
  EXPECT_EQ(second.dir, data);
  EXPECT_FALSE(second.created);
  EXPECT_EQ(second.copied, (std::vector<std::string>{"vtr.pic"}));
  EXPECT_EQ(readText(data / "vtr.cfg"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 2);
}

// What already stands in the directory beside the default files (here links
// an earlier start could have left under names of its own) is never written
// through, and no copy becomes a link.
TEST_F(DataDirectoryTest, TheCopiesGoPastWhatStandsBesideThem) {
  fs::create_directories(data);
  writeText(root / "elsewhere", "another file");
  for (const char* name : {".vtr.cfg.new", ".vtr.pic.new", "vtr.cfg.new", "vtr.pic.tmp"})
    fs::create_symlink(root / "elsewhere", data / name);
  const RunDirectory r = chooseRunDirectory(in);
  EXPECT_EQ(r.warning, "");
  EXPECT_EQ(r.copied, (std::vector<std::string>{"vtr.cfg", "vtr.pic"}));
  EXPECT_EQ(readText(root / "elsewhere"), "another file");
  for (const char* name : {"vtr.cfg", "vtr.pic"}) {
    EXPECT_FALSE(fs::is_symlink(data / name)) << name;
    EXPECT_EQ(readText(data / name), readText(share / name)) << name;
  }
}

TEST_F(DataDirectoryTest, WhichDirectoryIsUsed) {
  // A working directory with a vtr.cfg is a project folder: used as it is.
  writeText(work / "vtr.cfg", "project");
  RunDirectory r = chooseRunDirectory(in);
  EXPECT_EQ(r.dir, work);
  EXPECT_EQ(r.reason, RunDirectoryReason::CurrentHasConfig);
  EXPECT_TRUE(r.copied.empty());
  EXPECT_FALSE(fs::exists(work / "vtr.pic"));
  EXPECT_FALSE(fs::exists(data));

  // --dir wins over the working directory; missing defaults are copied in,
  // a present vtr.cfg stays.
  const fs::path named = root / "named";
  fs::create_directories(named);
  writeText(named / "vtr.cfg", "named");
  in.namedDir = named;
  r = chooseRunDirectory(in);
  EXPECT_EQ(r.dir, named);
  EXPECT_EQ(r.reason, RunDirectoryReason::Named);
  EXPECT_EQ(r.copied, (std::vector<std::string>{"vtr.pic"}));
  EXPECT_EQ(readText(named / "vtr.cfg"), "named");

  // A --dir that is not a directory is an error, and nothing is created.
  in.namedDir = root / "missing";
  r = chooseRunDirectory(in);
  EXPECT_TRUE(r.dir.empty());
  EXPECT_NE(r.error.find("missing"), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "missing"));
  in.namedDir = named / "vtr.cfg";
  EXPECT_TRUE(chooseRunDirectory(in).dir.empty());
}

TEST_F(DataDirectoryTest, XdgDataHomeAndAMissingHome) {
  EXPECT_EQ(userDataDirectory("/x/data", "/home/u"), fs::path("/x/data/vantiro"));
  EXPECT_EQ(userDataDirectory("", "/home/u"), fs::path("/home/u/.local/share/vantiro"));
  EXPECT_EQ(userDataDirectory("relative/data", "/home/u"), fs::path("/home/u/.local/share/vantiro"));
  EXPECT_EQ(userDataDirectory("", ""), fs::path());

  in.xdgDataHome = (root / "xdg").string();
  RunDirectory r = chooseRunDirectory(in);
  EXPECT_EQ(r.dir, root / "xdg/vantiro");
  EXPECT_TRUE(fs::exists(root / "xdg/vantiro/vtr.cfg"));

  // Without any home the program runs where it was started.
  in.xdgDataHome.clear();
  in.home.clear();
  r = chooseRunDirectory(in);
  EXPECT_EQ(r.dir, work);
  EXPECT_EQ(r.reason, RunDirectoryReason::NoHome);
}

TEST_F(DataDirectoryTest, FailuresAreReported) {
  // The data directory's place is taken by a file.
  fs::create_directories(data.parent_path());
  writeText(data, "a file");
  RunDirectory r = chooseRunDirectory(in);
  EXPECT_TRUE(r.dir.empty());
  EXPECT_NE(r.error.find("cannot create"), std::string::npos);
  fs::remove(data);

  // No default files found: the directory is made and used all the same
  // (the program starts with its start values and asks for the language).
  in.defaultsDir.clear();
  r = chooseRunDirectory(in);
  EXPECT_EQ(r.dir, data);
  EXPECT_TRUE(r.copied.empty());
  EXPECT_TRUE(fs::is_empty(data));
}

TEST(DefaultsDir, FirstCandidateHoldingADefaultFile) {
  const test::ScratchDir scratch("defaults_dir");
  const fs::path& root = scratch.path();
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  writeText(root / "b/vtr.pic", "x");
  EXPECT_EQ(findDefaultsDir({root / "a", root / "none", root / "b"}), root / "b");
  EXPECT_EQ(findDefaultsDir({root / "a", fs::path()}), fs::path());
}

}  // namespace
}  // namespace vtr
