// The tests' own directories: new under a name of their own each time, and
// gone with their content afterwards.
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace vtr::test {
namespace {

namespace fs = std::filesystem;

// Holds ScratchDir and testScratchDir to their promises on the real file system: separate
// owner-only directories, removal with the content at scope end, and one directory per label and
// test, emptied on each request.
TEST(ScratchDir, EachIsNewEmptyOwnerOnlyAndGoesWithItsContent) {
  fs::path kept;
  {
    const ScratchDir a("same"), b("same");
    EXPECT_NE(a.path(), b.path());
    for (const ScratchDir* d : {&a, &b}) {
      EXPECT_EQ(d->path().parent_path(), fs::temp_directory_path());
      EXPECT_TRUE(fs::is_empty(d->path()));
      struct stat s {};
      ASSERT_EQ(::stat(d->string().c_str(), &s), 0);
      // The mask drops the file type bits and leaves the permissions.
      EXPECT_EQ(s.st_mode & 0777, 0700u);
    }
    fs::create_directories(a / "sub" / "deeper");
    std::ofstream(a / "sub" / "file") << "x";
    // The copied path outlives a, whose destructor runs at the closing brace.
    kept = a.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(ScratchDir, TheRunningTestsDirectoryIsEmptyEachTimeItIsAskedFor) {
  const fs::path first = testScratchDir("scratch_");
  // Leaves a file for the second call to clear; the temporary stream closes it at once.
  std::ofstream(first / "left") << "x";
  const fs::path again = testScratchDir("scratch_");
  EXPECT_EQ(again, first);
  EXPECT_TRUE(fs::is_empty(again));
  EXPECT_NE(first.filename().string().find("TheRunningTestsDirectoryIsEmptyEachTimeItIsAskedFor"),
            std::string::npos);
  EXPECT_NE(testScratchDir("other_"), first);
  EXPECT_EQ(first.parent_path(), testScratchRoot());
  EXPECT_EQ(testScratchRoot().parent_path(), fs::temp_directory_path());
}

}  // namespace
}  // namespace vtr::test
