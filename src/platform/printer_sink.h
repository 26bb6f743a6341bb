// Printer jobs: the bytes of one job (listing and picture), made by the
// program in one piece, delivered to the configured destination:
//   ""          a new numbered file  <dataPath>print-NNNN.prn  (never one
//               that exists; the name print-NNNN.pdf beside it is kept free
//               for the page picture of the job);
//   "|command"  the command, run by /bin/sh in a process group of its own,
//               with the job on its standard input and its standard output
//               and error on a pipe that the job drains, keeping only the
//               last lines; only the configured command text reaches the
//               shell;
//   otherwise   a device or file path, the job appended to it.
// A command gets one deadline for taking the job and ending; at the
// deadline, on a cancel, and once the shell has ended, whatever is left of
// its process group is killed, and with it whatever left the group
// (platform/descendant_reaper.h), so no part of it outlives the job.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/descendant_reaper.h"

namespace vtr {

// Seconds a printer command has to take the job and end, and a device to
// take it.
inline constexpr double kPrinterCommandSeconds = 30;

// Where a job goes: the configured destination and the data directory
// prefix of the numbered job files.
struct PrinterRoute {
  std::string destination;
  std::string dataPath;
  double deadlineSeconds = kPrinterCommandSeconds;  // for a command or a device
};

// What became of a job.
struct PrinterJobResult {
  bool ok = true;
  std::string error;         // a short reason when !ok
  std::string numberedFile;  // the print-NNNN.prn written, when the route asked for one
  bool cancelled = false;    // stopped by cancel()
  // The last lines a command wrote on its standard output and error (at
  // most kCommandOutputLines, control characters as '?'), kept for the
  // report of a failed job.
  std::string output{};
};

// How much of a command's output a job keeps.
inline constexpr std::size_t kCommandOutputLines = 4;
inline constexpr std::size_t kCommandOutputBytes = 1024;

// One job on its way. A numbered file is written when the job is made; a
// command is started then (a device opened) and fed and waited for by
// advance(), so the program stays responsive while it runs.
class PrinterJob {
 public:
  PrinterJob(const PrinterRoute& route, std::string bytes);
  // A job that is over already (a backend that keeps the bytes itself).
  static PrinterJob finishedWith(PrinterJobResult result);
  PrinterJob(PrinterJob&& other) noexcept;
  PrinterJob& operator=(PrinterJob&& other) noexcept;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  ~PrinterJob();  // a command still running is stopped

  bool finished() const { return !running_; }
  // Feeds the command and waits for it, for at most `seconds`; at the
  // deadline the command is stopped and the job has failed.
  void advance(double seconds);
  // Stops a running command now (the job counts as cancelled).
  void cancel();
  const PrinterJobResult& result() const { return result_; }

 private:
  PrinterJob() = default;
  void start(const std::string& command);
  void openDevice(const std::string& path);
  void closePipe();
  // Reads what the command wrote so far (at most `limit` bytes now), keeping
  // the last kCommandOutputBytes.
  void drainOutput(std::size_t limit);
  // Kills what is left of the command's process group and reaps the shell.
  void stop(PrinterJobResult result);
  // The shell has ended with exit status or signal `code`.
  void ended(bool signalled, int code);

  std::string bytes_;
  std::size_t sent_ = 0;
  pid_t pid_ = -1;  // the shell, leader of the job's process group; -1 when over
  int fd_ = -1;     // the pipe to its standard input, or the device, while bytes remain
  int outFd_ = -1;  // the pipe from its standard output and error
  std::string outputTail_;
  DescendantReaper reaper_;  // for a command: what leaves its group ends with it
  bool running_ = false;
  double deadline_ = 0;
  std::string writeError_;
  PrinterJobResult result_;
};

// A job run to its end without a user (tools, tests).
PrinterJobResult deliverPrinterJob(const PrinterRoute& route, std::string bytes);

// The numbered job file on its own.
PrinterJobResult writeNumberedJob(const std::string& dataPath, std::string_view bytes);

}  // namespace vtr
