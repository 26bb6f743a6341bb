/*
 * Turns a program's argument list into values in the caller's own variables. The caller first
 * registers its options, which keeps pointers to those variables, and then calls parse, which has
 * CLI11 split the line, answers help and version, refuses what is left over and copies the values
 * out. The variables must therefore outlive parse, and they count only when it returns nothing,
 * since a line refused late may have filled some of them.
 */
#include "tools/command_line.h"

#include <cstdio>
#include <utility>

#include <CLI/CLI.hpp>

#include "core/program_version.h"

namespace vtr {

CommandLine::CommandLine(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)) {
  // The program's own help text and messages, not CLI11's.
  app_.set_help_flag();
  // Without this CLI11 would throw on an unknown option; so it stays in remaining() and parse
  // words the problem itself.
  app_.allow_extras();
  app_.add_flag("-h,--help", help_);
  app_.add_flag("--version", version_);
}

void CommandLine::addValued(const std::string& names, const std::string& needs, std::string* one,
                            std::vector<std::string>* many) {
  // Each entry has its own allocation because CLI11 keeps a reference to its `given`, which must
  // stay put while the vector grows.
  valued_.push_back(std::make_unique<Valued>(Valued{names, needs, {}, one, many}));
  // Zero or one value an occurrence, so that a missing one reaches `needs`
  // as an empty value instead of CLI11's message.
  app_.add_option(names, valued_.back()->given)
      ->expected(0, 1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

void CommandLine::value(const std::string& names, std::string& out, const std::string& needs) {
  addValued(names, needs, &out, nullptr);
}

void CommandLine::values(const std::string& names, std::vector<std::string>& out, const std::string& needs) {
  addValued(names, needs, nullptr, &out);
}

void CommandLine::flag(const std::string& names, bool& out) { app_.add_flag(names, out); }

void CommandLine::arguments(std::vector<std::string>& out) { arguments_ = &out; }

int CommandLine::bad(const std::string& problem) const {
  return plain(problem + " (see " + program_ + " --help)");
}

void CommandLine::plainProblems(std::string after) { plainAfter_ = std::move(after); }

int CommandLine::plain(const std::string& problem) const {
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), problem.c_str());
  return 2;
}

std::optional<int> CommandLine::parse(int argc, char** argv) {
  app_.add_option("arguments", unnamed_);
  const auto missing = [this](const Valued& v) { return plainAfter_ ? plain(v.needs) : bad(v.needs); };
  const auto stray = [this](const std::string& problem) {
    return plainAfter_ ? plain(problem + *plainAfter_) : bad(problem);
  };
  // "--name=" gives CLI11 no value and lets it take the next argument: it
  // is an option without its value.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    for (const auto& v : valued_) {
      for (const std::string& name : CLI::detail::split(v->names, ',')) {
        // The length test leaves out short names: "--dir=" is caught here, "-q=" is not.
        if (name.size() > 2 && a == name + "=") return missing(*v);
      }
    }
  }
  try {
    app_.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return bad(e.what());
  }
  if (help_) {
    std::fputs(usage_.c_str(), stdout);
    return 0;
  }
  if (version_) {
    std::printf("%s %s\n", program_.c_str(), kProgramVersion);
    return 0;
  }
  for (const std::string& extra : app_.remaining()) {
    // A lone "-" is a name for a standard stream, not an option, hence the length test.
    if (extra.size() > 1 && extra[0] == '-') return stray("unknown option " + extra);
    return stray("unexpected argument " + extra);
  }
  for (const auto& v : valued_) {
    for (const std::string& given : v->given) {
      // An explicitly empty value, as in --dir "", counts as missing too.
      if (given.empty()) return missing(*v);
    }
    if (v->given.empty()) continue;
    // TakeAll kept every occurrence, so back() makes the last one win: "--dir a --dir b" gives b.
    if (v->one) *v->one = v->given.back();
    if (v->many) *v->many = v->given;
  }
  if (!unnamed_.empty() && !arguments_) return stray("unexpected argument " + unnamed_.front());
  if (arguments_) *arguments_ = unnamed_;
  return std::nullopt;
}

}  // namespace vtr
