// The printer sink: the bytes of one printer job, collected in memory while
// the job is produced, then delivered in one piece to the configured
// destination:
//   ""          a new numbered file  <dataPath>print-NNNN.prn  (never one
//               that exists; the name print-NNNN.pdf beside it is kept free
//               for the page picture of the job);
//   "|command"  the command, run by /bin/sh, with the job on its standard
//               input; only the configured command text reaches the shell;
//   otherwise   a device or file path, the job appended to it.
#pragma once

#include <string>
#include <string_view>

namespace vtr {

// Where a job goes: the configured destination and the data directory
// prefix of the numbered job files.
struct PrinterRoute {
  std::string destination;
  std::string dataPath;
};

// What became of a job.
struct PrinterJobResult {
  bool ok = true;
  std::string error;         // a short reason when !ok
  std::string numberedFile;  // the print-NNNN.prn written, when the route asked for one
};

class PrinterSink {
 public:
  void append(std::string_view bytes) { job_.append(bytes); }
  void append(char b) { job_.push_back(b); }
  const std::string& pending() const { return job_; }

  // Delivers the collected bytes (an empty job too) and starts a new job.
  PrinterJobResult deliver(const PrinterRoute& route);

 private:
  std::string job_;
};

// The delivery routes on their own.
PrinterJobResult writeNumberedJob(const std::string& dataPath, std::string_view bytes);
PrinterJobResult appendToDevice(const std::string& path, std::string_view bytes);
// Seconds a command may go without taking bytes or, once it has them all,
// without ending, before it is stopped and the job counts as failed.
inline constexpr int kPrinterCommandTimeout = 30;
PrinterJobResult pipeToCommand(const std::string& command, std::string_view bytes);

}  // namespace vtr
