// The programs' command lines: the usual conventions, and each program's own
// words for a bad one.
#include "tools/command_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/program_version.h"

namespace vtr {
namespace {

// Feeds short word lists to a CommandLine and compares all that a caller sees: the returned exit
// code, both output streams and the bound variables. parse() sets up one fixed set of options,
// captures the streams around the call and hands everything back in a Parsed, and both tests are
// tables run through it. An empty `done` means the program goes on; a value is the exit code to
// end with, 0 for help and version, 2 for a bad line.
struct Parsed {
  std::optional<int> done;
  std::string out, err;
  std::string dir;
  std::vector<std::string> plots, args;
  bool quiet = false;
};

// `plainAfter`: the words of a program whose problems carry no hint.
Parsed parse(std::initializer_list<const char*> words, bool takesArguments = true,
             const char* plainAfter = nullptr) {
  // argv points into these strings, so the vector is complete before the first data() is taken;
  // growing it later could move them.
  std::vector<std::string> text{"prog"};
  text.insert(text.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& w : text) argv.push_back(w.data());
  Parsed p;
  CommandLine line("prog", "usage: prog\n");
  // The options write straight into p's fields, so p is declared before the line and outlives it.
  line.value("--dir", p.dir, "--dir needs a directory");
  line.values("--plot", p.plots, "--plot needs a file");
  line.flag("-q,--quiet", p.quiet);
  // Without this call a bare word is a problem: "x" then ends with exit code 2.
  if (takesArguments) line.arguments(p.args);
  if (plainAfter) line.plainProblems(plainAfter);
  // GoogleTest allows one capture per stream at a time, so both are read back before the next case
  // can start its own.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  p.done = line.parse(static_cast<int>(argv.size()), argv.data());
  p.out = testing::internal::GetCapturedStdout();
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

TEST(CommandLine, ValuesFlagsAndArgumentsByTheUsualConventions) {
  struct Case {
    std::initializer_list<const char*> words;
    std::string dir;
    std::vector<std::string> plots, args;
    bool quiet;
  };
  // A repeated value() option overwrites while values() appends: --dir a --dir=b leaves "b", but
  // two --plot words keep both files in order.
  const Case cases[] = {
      {{"--dir", "d", "net.vtr"}, "d", {}, {"net.vtr"}, false},
      {{"--dir=d", "net.vtr"}, "d", {}, {"net.vtr"}, false},
      {{"net.vtr", "--dir", "d"}, "d", {}, {"net.vtr"}, false},  // in any order
      {{"--dir", "a", "--dir=b"}, "b", {}, {}, false},           // the last one holds
      {{"--plot", "a.png", "--plot=b.svg"}, "", {"a.png", "b.svg"}, {}, false},
      {{"-", "-q"}, "", {}, {"-"}, true},  // "-" is an argument
      {{"--quiet", "--dir", "-"}, "-", {}, {}, true},
      {{"--dir", "-5"}, "-5", {}, {}, false},  // a value that starts with -
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.words);
    EXPECT_FALSE(p.done.has_value()) << p.err;
    EXPECT_EQ(p.dir, c.dir);
    EXPECT_EQ(p.plots, c.plots);
    EXPECT_EQ(p.args, c.args);
    EXPECT_EQ(p.quiet, c.quiet);
    EXPECT_EQ(p.err, "");
  }
}

TEST(CommandLine, HelpVersionAndBadLinesInTheProgramsOwnWords) {
  struct Case {
    std::initializer_list<const char*> words;
    bool takesArguments;
    int exit;
    std::string out, err;
    const char* plainAfter = nullptr;
  };
  // Words are judged left to right: -h ends the run before --bogus is looked at. An empty value
  // after = is refused, and the next word is not taken in its place, as "--dir=" "x" shows.
  const Case cases[] = {
      {{"--help"}, true, 0, "usage: prog\n", ""},
      {{"-h", "--bogus"}, true, 0, "usage: prog\n", ""},
      {{"--version"}, true, 0, std::string("prog ") + kProgramVersion + "\n", ""},
      {{"--dir"}, true, 2, "", "prog: --dir needs a directory (see prog --help)\n"},
      {{"--dir="}, true, 2, "", "prog: --dir needs a directory (see prog --help)\n"},
      {{"--dir=", "x"}, true, 2, "", "prog: --dir needs a directory (see prog --help)\n"},
      {{"--plot", "a.png", "--plot"}, true, 2, "", "prog: --plot needs a file (see prog --help)\n"},
      {{"--bogus"}, true, 2, "", "prog: unknown option --bogus (see prog --help)\n"},
      {{"--from=90"}, true, 2, "", "prog: unknown option --from=90 (see prog --help)\n"},
      {{"x"}, false, 2, "", "prog: unexpected argument x (see prog --help)\n"},
      // A program with its own words: a missing value plain, a stray word
      // with the program's own tail.
      {{"--dir"}, true, 2, "", "prog: --dir needs a directory\n", " (see it)"},
      {{"--dir=", "x"}, true, 2, "", "prog: --dir needs a directory\n", " (see it)"},
      {{"--bogus=1"}, true, 2, "", "prog: unknown option --bogus=1 with -o (see it)\n", " with -o (see it)"},
      {{"x"}, false, 2, "", "prog: unexpected argument x (see it)\n", " (see it)"},
      {{"--help", "--dir"}, true, 0, "usage: prog\n", "", " (see it)"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.words, c.takesArguments, c.plainAfter);
    // This must stop the test, since the next line dereferences the optional.
    ASSERT_TRUE(p.done.has_value()) << *c.words.begin();
    EXPECT_EQ(*p.done, c.exit) << *c.words.begin();
    EXPECT_EQ(p.out, c.out);
    EXPECT_EQ(p.err, c.err);
  }
}

}  // namespace
}  // namespace vtr
