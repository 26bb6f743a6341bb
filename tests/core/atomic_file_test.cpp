// The file writer: what stands under a name decides how it is written;
// a write that fails leaves the old file and no temporary; temporary files
// left by a killed run are cleared later; a new file takes the first free
// name; a link planted by another user in a shared folder is not followed.
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch_dir.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = scratch.path(); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  int entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
  }
  const test::ScratchDir scratch{"atomic"};
  fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesWholeKeepingPermissionsAndRefusesWhatIsNoFile) {
  std::string error;
  ASSERT_TRUE(writeFileAtomically(path("a.txt"), "first", error)) << error;
  // Sets a definite mode on the first file, so the check after the second write shows that the
  // mode was carried over with the new content.
  fs::permissions(path("a.txt"), fs::perms(0640));
  ASSERT_TRUE(writeFileAtomically(path("a.txt"), "second", error)) << error;
  EXPECT_EQ(read(path("a.txt")), "second");
  EXPECT_EQ(fs::status(path("a.txt")).permissions() & fs::perms::all, fs::perms(0640));

  fs::create_directories(dir / "d" / "inside");
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  // Three refusals: a directory that is not empty, two links that point at each other, and a name
  // whose parent directory does not exist.
  for (const char* name : {"d", "loop1", "missing/x"}) {
    // Emptied each time so that a message from the previous name cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(writeFileAtomically(path(name), "x", error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  EXPECT_TRUE(fs::is_directory(dir / "d" / "inside"));
  EXPECT_EQ(entries(), 4);  // a.txt, d, loop1, loop2: no temporary left
}

TEST_F(AtomicFileTest, ALinkHasItsTargetReplacedInTheTargetsDirectory) {
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "sub" / "t.txt") << "old";
  // The target is relative, so it resolves from the directory holding the link and not from the
  // working directory of the test.
  fs::create_symlink(fs::path("sub") / "t.txt", dir / "link");
  fs::create_symlink("link", dir / "link2");  // a link to a link
  fs::create_symlink(fs::path("sub") / "new.txt", dir / "dangling");
  std::string error;
  ASSERT_TRUE(writeFileAtomically(path("link2"), "new", error)) << error;
  ASSERT_TRUE(writeFileAtomically(path("dangling"), "made", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_TRUE(fs::is_symlink(dir / "link2"));
  EXPECT_EQ(read(path("sub/t.txt")), "new");
  EXPECT_EQ(read(path("sub/new.txt")), "made");
  EXPECT_TRUE(sameFile(path("link2"), path("sub/t.txt")));
  EXPECT_TRUE(sameFile(path("dangling"), path("sub/../sub/new.txt")));
  EXPECT_FALSE(sameFile(path("link"), path("sub/new.txt")));
  // Neither name exists, so there is no file to compare; the two match because sub/.. leads back
  // to the same directory and the last part is equal.
  EXPECT_TRUE(sameFile(path("not-yet"), path("sub/../not-yet")));  // names not taken
}

TEST_F(AtomicFileTest, NeverOverwriteKeepsWhatIsThere) {
  std::ofstream(dir / "taken") << "mine";
  // A dangling link still occupies its name. The later check on nowhere shows that the write did
  // not go through the link and create its target.
  fs::create_symlink("nowhere", dir / "link");
  std::string error;
  for (const char* name : {"taken", "link"}) {
    bool exists = false;
    EXPECT_FALSE(writeFileAtomically(path(name), "x", error, Overwrite::Never, &exists)) << name;
    EXPECT_TRUE(exists) << name;
  }
  EXPECT_EQ(read(path("taken")), "mine");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  // Starts as true, so the check passes only if the successful write sets it to false.
  bool exists = true;
  ASSERT_TRUE(writeFileAtomically(path("free"), "new", error, Overwrite::Never, &exists)) << error;
  EXPECT_FALSE(exists);
  EXPECT_EQ(read(path("free")), "new");
}

// Ctrl-C while a file is written: the write fails as any failure does, the
// old file stays, and neither a temporary nor the name held for a new file
// is left.
TEST_F(AtomicFileTest, AStoppedWriteLeavesWhatWasThere) {
  std::ofstream(dir / "old") << "before";
  std::atomic<bool> flag{true};
  const StopCheck stop(&flag);
  const std::string big(std::size_t{40} << 20, 'x');
  std::string error;
  EXPECT_FALSE(writeFileAtomically(path("old"), big, error, Overwrite::Allowed, nullptr, stop));
  EXPECT_FALSE(writeFileAtomically(path("new"), big, error, Overwrite::Never, nullptr, stop));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read(path("old")), "before");
  EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicFileTest, StaleTemporariesAreRemovedByTheNextWriteIntoTheirDirectory) {
  const auto age = [&](const std::string& name, double seconds) {
    std::ofstream(dir / name) << "part";
    const auto when =
        fs::file_time_type::clock::now() -
        std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::duration<double>(seconds));
    fs::last_write_time(dir / name, when);
  };
  age("1.vtr.vtr-part-ju9ZwV", kStaleTemporarySeconds + 60);  // left by a killed run
  age("2.vtr.vtr-part-Ab12Cd", 10);                           // another run writing now
  age("notes.vtr-part-x", kStaleTemporarySeconds + 60);       // not the pattern
  age("1.vtr.ju9ZwV", kStaleTemporarySeconds + 60);           // someone else's name
  std::string error;
  ASSERT_TRUE(writeFileAtomically(path("3.vtr"), "net", error)) << error;
  EXPECT_FALSE(fs::exists(dir / "1.vtr.vtr-part-ju9ZwV"));
  for (const char* kept : {"2.vtr.vtr-part-Ab12Cd", "notes.vtr-part-x", "1.vtr.ju9ZwV", "3.vtr"})
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
}

TEST_F(AtomicFileTest, DevicesAndFifosAreWrittenIntoNeverReplaced) {
  // Nothing opens this fifo for reading. An ordinary blocking open for writing would wait for a
  // reader and hang the test.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir / "null");
  fs::create_symlink("/dev/full", dir / "full");
  struct Case {
    const char* name;
    bool ok;
    OutputTarget::Kind kind;
  } cases[] = {
      {"null", true, OutputTarget::Kind::Stream},
      {"full", false, OutputTarget::Kind::Stream},  // written into: the device's own error
      {"fifo", false, OutputTarget::Kind::Stream},  // no reader: an error at once, no wait
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outputTarget(path(c.name)).kind, c.kind) << c.name;
    std::string error;
    EXPECT_EQ(writeFileAtomically(path(c.name), "bytes", error), c.ok) << c.name << ": " << error;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "null"));
  EXPECT_TRUE(fs::is_symlink(dir / "full"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(entries(), 3);

  // The kernel's link to a pipe (as /dev/stdout is when output is piped)
  // names no file: the bytes go into the pipe.
  int fds[2];
  // Both ends stay open in this process, and five bytes fit in the pipe's buffer, so the write can
  // finish before anything is read.
  ASSERT_EQ(::pipe(fds), 0);
  fs::create_symlink("/proc/self/fd/" + std::to_string(fds[1]), dir / "stdout");
  std::string error;
  EXPECT_TRUE(writeFileAtomically(path("stdout"), "piped", error)) << error;
  // Zero-filled, so the five bytes read are followed by a terminator when the array is turned into
  // a string.
  char got[16] = {};
  EXPECT_EQ(::read(fds[0], got, sizeof got), 5);
  EXPECT_EQ(std::string(got), "piped");
  ::close(fds[0]);
  ::close(fds[1]);
  EXPECT_TRUE(fs::is_symlink(dir / "stdout"));
}

TEST_F(AtomicFileTest, ANewFileTakesTheFirstNameWhereNothingStands) {
  std::ofstream(dir / "1.txt") << "mine";
  fs::create_symlink("nowhere", dir / "2.txt");  // a link, even a dangling one, holds its name
  fs::create_directories(dir / "3.txt");
  int n = 0;
  const auto upTo = [&](int last) {
    n = 0;
    return [&n, last, this]() { return ++n <= last ? path(std::to_string(n) + ".txt") : std::string(); };
  };
  std::string error;
  EXPECT_EQ(writeFileUnderFreeName(upTo(3), "new", error), "") << "every name is taken";
  EXPECT_EQ(error, kNameTaken);
  EXPECT_EQ(entries(), 3);  // no temporary left
  EXPECT_EQ(writeFileUnderFreeName(upTo(9), "new", error), path("4.txt")) << error;
  EXPECT_EQ(read(path("4.txt")), "new");
  EXPECT_EQ(read(path("1.txt")), "mine");
  EXPECT_TRUE(fs::is_symlink(dir / "2.txt"));
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(entries(), 4);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(path("4.txt")).permissions() & fs::perms::all), 0666 & ~mask);
  // A directory that does not exist is the error it is, not a taken name.
  EXPECT_EQ(writeFileUnderFreeName([&] { return path("none/1.txt"); }, "x", error), "");
  EXPECT_NE(error, kNameTaken);
}

// As the kernel's protected_symlinks rule: in a sticky folder writable by
// all, a link is followed only when it belongs to the user or to the
// folder's owner. Another user's link there must not make the writer
// replace the file it points to (with root's rights, any file).
TEST_F(AtomicFileTest, ALinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link owned by another user needs root";
  constexpr uid_t kOther = 65534;
  fs::create_directories(dir / "private");
  const fs::path target = dir / "private" / "secret";
  std::ofstream(target) << "root only";
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link in a shared folder", 01777, 0, kOther, false},
      {"the user's own link there", 01777, 0, 0, true},
      {"the folder owner's link", 01777, kOther, kOther, true},
      {"a folder without the sticky bit", 0777, 0, kOther, true},
      {"a sticky folder only its owner writes", 01755, 0, kOther, true},
  };
  int i = 0;
  for (const Case& c : cases) {
    std::string shared = (dir / ("shared_XXXXXX")).string();
    ASSERT_NE(::mkdtemp(shared.data()), nullptr);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, 0), 0);
    const fs::path link = fs::path(shared) / "x.csv";
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0) << std::strerror(errno);
    // Also at the end of a chain that begins with the user's own link.
    const fs::path own = dir / ("own" + std::to_string(i++));
    fs::create_symlink(link, own);
    for (const fs::path& name : {link, own}) {
      std::ofstream(target) << "root only";
      std::string error;
      const bool written = writeFileAtomically(name.string(), "replaced", error);
      EXPECT_EQ(written, c.followed) << c.what << ", " << name << ": " << error;
      EXPECT_EQ(outputTarget(name.string()).kind == OutputTarget::Kind::Refused, !c.followed) << c.what;
      EXPECT_EQ(read(target.string()), c.followed ? "replaced" : "root only") << c.what;
      if (!c.followed) {
        EXPECT_NE(error.find("symbolic link of another user"), std::string::npos) << error;
      }
      EXPECT_TRUE(fs::is_symlink(link)) << c.what;
    }
  }
}

}  // namespace
}  // namespace vtr
