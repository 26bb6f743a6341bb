// The programs' command lines, read by CLI11 by the usual conventions:
// "--name value" and "--name=value", -h/--help and --version, "-" as an
// argument (standard input or output where a program takes it), options in
// any order. Each program keeps its own help text and its own words for a
// bad command line: "PROGRAM: problem (see PROGRAM --help)", exit 2 (the
// tools' words as before, plainProblems). A value
// option given twice takes the last value, as an option given again on a
// longer command line means.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/App.hpp>

namespace vtr {

class CommandLine {
 public:
  CommandLine(std::string program, std::string usage);

  // An option with one value; `needs` is the problem when it is given
  // without one ("--dir needs a directory").
  void value(const std::string& names, std::string& out, const std::string& needs);
  // The same for one name, its problem "NAME needs a value".
  void value(const std::string& name, std::string& out) { value(name, out, name + " needs a value"); }
  // The same, repeatable: every value in order.
  void values(const std::string& names, std::vector<std::string>& out, const std::string& needs);
  // An option without a value.
  void flag(const std::string& names, bool& out);
  // The arguments that are no option, in order ("-" among them).
  void arguments(std::vector<std::string>& out);

  // Reads the command line. Nothing when the program goes on; else the
  // exit code: 0 after the help or the version was printed, 2 after the
  // problem was.
  std::optional<int> parse(int argc, char** argv);

  // Prints "PROGRAM: problem (see PROGRAM --help)"; returns 2.
  int bad(const std::string& problem) const;

  // For a program whose other problems read "PROGRAM: problem" alone (the
  // tools): a missing value is told without the hint, and an unknown
  // option or unexpected argument X as "unknown option X" or "unexpected
  // argument X" followed by `after` (" (see vtr-eval --help)").
  void plainProblems(std::string after);

 private:
  struct Valued {
    std::string names;
    std::string needs;
    std::vector<std::string> given;  // the values as CLI11 read them
    std::string* one = nullptr;
    std::vector<std::string>* many = nullptr;
  };
  void addValued(const std::string& names, const std::string& needs, std::string* one,
                 std::vector<std::string>* many);

  int plain(const std::string& problem) const;

  std::string program_, usage_;
  std::optional<std::string> plainAfter_;
  CLI::App app_;
  std::vector<std::unique_ptr<Valued>> valued_;
  std::vector<std::string>* arguments_ = nullptr;
  std::vector<std::string> unnamed_;
  bool help_ = false, version_ = false;
};

}  // namespace vtr
