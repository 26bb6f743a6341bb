// The printer job routes: numbered job files that never overwrite, a
// device or file appended to, and a command fed on its standard input
// under one deadline, stopped with everything it started.
#include "platform/printer_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../core/scratch_dir.h"
#include "process_gone.h"

namespace vtr::test {
namespace {

namespace fs = std::filesystem;

fs::path freshDir() { return testScratchDir("sink_"); }

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every byte value, and a size above a pipe's buffer.
std::string everyByte(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 7 % 256);
  return s;
}

PrinterJobResult send(const PrinterRoute& route, const std::string& bytes) {
  return deliverPrinterJob(route, bytes);
}

TEST(PrinterSink, NumberedJobsNeverOverwriteAnEarlierFile) {
  const fs::path dir = freshDir();
  std::ofstream(dir / "print-0001.prn") << "earlier job";
  std::ofstream(dir / "print-0002.pdf") << "a page picture whose job file is gone";
  const PrinterRoute route{"", dir.string() + "/"};
  const PrinterJobResult a = send(route, "first");
  const PrinterJobResult b = send(route, "second");
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(a.numberedFile, (dir / "print-0003.prn").string());
  EXPECT_EQ(b.numberedFile, (dir / "print-0004.prn").string());
  EXPECT_EQ(slurp(dir / "print-0001.prn"), "earlier job");
  EXPECT_EQ(slurp(a.numberedFile), "first");
  EXPECT_EQ(slurp(b.numberedFile), "second");
  EXPECT_FALSE(fs::exists(dir / "print-0002.prn"));
}

TEST(PrinterSink, ThePipeReceivesTheSameBytesAsTheFile) {
  const fs::path dir = freshDir();
  const std::string job = everyByte(300000);
  const PrinterJobResult f = send({"", dir.string() + "/"}, job);
  ASSERT_TRUE(f.ok) << f.error;
  // Only the configured command is shell text; the job goes on the pipe.
  const PrinterJobResult p = send({"|cat > '" + (dir / "piped.bin").string() + "'", ""}, job);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_TRUE(p.numberedFile.empty());
  EXPECT_EQ(slurp(dir / "piped.bin"), slurp(f.numberedFile));
  EXPECT_EQ(slurp(f.numberedFile), job);
}

TEST(PrinterSink, ACommandThatFailsOrCannotRunIsAFailedJob) {
  const std::string commands[] = {"|exit 3", "|/no/such/printer-command", "|", "|kill -9 $$"};
  for (const std::string& c : commands) {
    const PrinterJobResult r = send({c, ""}, "job");
    EXPECT_FALSE(r.ok) << c;
    EXPECT_FALSE(r.error.empty()) << c;
  }
  // A command that stops reading: the job did not arrive, and the program
  // is not ended by the broken pipe.
  const PrinterJobResult r = send({"|true", ""}, everyByte(4 << 20));
  EXPECT_FALSE(r.ok);
}

TEST(PrinterSink, APathIsAppendedTo) {
  const fs::path dir = freshDir();
  const std::string path = (dir / "lp0").string();
  ASSERT_TRUE(send({path, ""}, "one ").ok);
  ASSERT_TRUE(send({path, ""}, "two").ok);
  EXPECT_EQ(slurp(path), "one two");
  const PrinterJobResult missing = send({(dir / "no" / "lp0").string(), ""}, "x");
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
  // A FIFO that nobody reads: the job fails at once, it does not wait.
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const PrinterJobResult unread = send({fifo, ""}, "x");
  EXPECT_FALSE(unread.ok);
  EXPECT_FALSE(unread.error.empty());
  // A reader that never reads (a printer that is off line): the job fails
  // at its deadline, and until then the program could go on.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrinterJob stuck(PrinterRoute{fifo, "", 0.3}, everyByte(4 << 20));
  stuck.advance(0.01);
  EXPECT_FALSE(stuck.finished());
  while (!stuck.finished()) stuck.advance(0.05);
  EXPECT_FALSE(stuck.result().ok);
  EXPECT_EQ(stuck.result().error, "printer does not take the job");
  ::close(reader);
}

// One deadline for taking the job and ending, here a second and a half (room
// for the shell to start on a loaded machine or under the sanitizers): a
// command that sleeps, one that leaves a child behind, one that waits for it,
// one that ignores TERM and one that never reads its input all end within
// it, and nothing they started is left running.
TEST(PrinterJob, ACommandHasOneDeadlineAndLeavesNothingRunning) {
  const fs::path dir = freshDir();
  const std::string pids = "'" + (dir / "pids").string() + "'";
  const struct {
    std::string command;
    std::string job;
    bool ok;
  } cases[] = {
      {"echo $$ > " + pids + "; exec sleep 100", "job", false},
      {"cat > /dev/null; sleep 300 & echo $! > " + pids, "job", true},  // the shell ends, its child stays
      // A child that leaves the process group, and one that leaves it and
      // starts one of its own.
      {"cat > /dev/null; setsid sleep 300 & echo $! > " + pids, "job", true},
      {"setsid sh -c 'echo $$ >> " + pids + "; sleep 300 & echo $! >> " + pids + "; wait' & sleep 100", "job",
       false},
      {"cat > /dev/null; sleep 300 & echo $! > " + pids + "; wait", "job", false},
      {"trap '' TERM; sleep 100 & echo $! > " + pids + "; wait", "job", false},
      {"echo $$ > " + pids + "; sleep 100", everyByte(4 << 20), false},  // never reads: the write waits too
  };
  const double deadline = 1.5;
  for (const auto& c : cases) {
    fs::remove(dir / "pids");
    const auto start = std::chrono::steady_clock::now();
    const PrinterJobResult r = deliverPrinterJob(PrinterRoute{"|" + c.command, "", deadline}, c.job);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.ok, c.ok) << c.command << ": " << r.error;
    EXPECT_LT(seconds, deadline + 2) << c.command;
    if (!c.ok) {
      EXPECT_GE(seconds, deadline) << c.command;
      EXPECT_NE(r.error.find("did not finish"), std::string::npos) << c.command << ": " << r.error;
    }
    expectNothingLeft(dir / "pids", c.command);
  }
}

// A command's standard output and error go to the job, not to the
// program's own: a flood is drained and dropped, and a failed job keeps the
// last lines for its report.
TEST(PrinterJob, ACommandsOutputIsDrainedAndItsLastLinesKept) {
  const fs::path dir = freshDir();
  const fs::path log = dir / "stderr.log";
  // The program's standard error goes to a file while the jobs run.
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(saved, 0);
  ASSERT_GE(logFd, 0);
  ::dup2(logFd, 2);
  const std::string pids = "'" + (dir / "pids").string() + "'";
  const PrinterJobResult flood = deliverPrinterJob(
      PrinterRoute{"|setsid sleep 300 & echo $! > " + pids + "; while :; do echo flood flood flood >&2; done",
                   "", 1.0},
      "job");
  const PrinterJobResult failed = deliverPrinterJob(
      PrinterRoute{"|cat > /dev/null; printf 'a\\nb\\n\\nc\\033[1m\\n' >&2; echo d; exit 3", ""}, "job");
  const PrinterJobResult quiet = deliverPrinterJob(PrinterRoute{"|cat > /dev/null", ""}, "job");
  ::dup2(saved, 2);
  ::close(saved);
  ::close(logFd);
  EXPECT_FALSE(flood.ok);
  EXPECT_EQ(flood.output, "flood flood flood\nflood flood flood\nflood flood flood\nflood flood flood");
  EXPECT_EQ(fs::file_size(log), 0u);
  expectNothingLeft(dir / "pids", "flood");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.output, "a\nb\nc?[1m\nd");  // blank lines dropped, control characters shown
  EXPECT_TRUE(quiet.ok);
  EXPECT_EQ(quiet.output, "");
}

// Whether this process is a child subreaper now.
int subreaper() {
  int flag = -1;
  ::prctl(PR_GET_CHILD_SUBREAPER, &flag);
  return flag;
}

// Advances a job until its command has written its child's pid (a loaded
// machine may take a while to start the shell), for at most five seconds.
void advanceUntilStarted(PrinterJob& job, const fs::path& pids) {
  std::error_code ec;
  for (int i = 0; i < 250 && !job.finished(); ++i) {
    if (fs::exists(pids, ec) && fs::file_size(pids, ec) > 0) return;
    job.advance(0.02);
  }
}

TEST(PrinterJob, ACancelStopsTheCommandAtOnce) {
  const fs::path dir = freshDir();
  PrinterJob job(PrinterRoute{"|sleep 100 & echo $! > '" + (dir / "pids").string() + "'; wait", ""}, "job");
  advanceUntilStarted(job, dir / "pids");
  ASSERT_FALSE(job.finished());
  // The test binary is the command's subreaper while the job runs, and only
  // then.
  EXPECT_EQ(subreaper(), 1);
  job.cancel();
  EXPECT_EQ(subreaper(), 0);
  EXPECT_TRUE(job.finished());
  EXPECT_FALSE(job.result().ok);
  EXPECT_TRUE(job.result().cancelled);
  expectNothingLeft(dir / "pids", "cancelled");
  // A job dropped while it runs is stopped as well.
  fs::remove(dir / "pids");
  {
    PrinterJob dropped(PrinterRoute{"|sleep 100 & echo $! > '" + (dir / "pids").string() + "'; wait", ""},
                       "job");
    advanceUntilStarted(dropped, dir / "pids");
  }
  expectNothingLeft(dir / "pids", "dropped");
}

}  // namespace
}  // namespace vtr::test
