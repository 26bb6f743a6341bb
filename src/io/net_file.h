// Net files: the design state (operating point, start impedance, element
// tables, start marker, calculator operands) as a 127-line text file with
// CR LF line ends; the format and its reader, for the program and the tools.
// The commands that save and load them: io/net_commands.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/stop_check.h"
#include "state/program_state.h"

namespace vtr {

// Line 1 of every net file (9 characters).
inline constexpr const char* kNetSignature = "VTRNET-01";

// Bytes of a file the reader looks at. A net file the writer makes is some
// 3 KiB whatever the state holds; a longer file (hand-edited, long runs of
// blanks) is read up to here, the rest counting as the file's end.
inline constexpr std::size_t kNetFileReadLimit = std::size_t{64} << 20;

// The lines of a net file as the reader keeps them: the first 127, each
// with the blanks it starts with counted rather than kept and at most a
// kilobyte after them, so a line of any length is read (its excess only
// looked at for whether it holds more than blanks).
class NetFileLines {
 public:
  struct Line {
    char first = 0;         // the line's first character (0: empty line)
    std::string kept;       // the text after the leading blanks, at most kKept characters
    bool moreText = false;  // characters other than blanks follow past `kept`
  };
  static constexpr std::size_t kLines = 127;
  static constexpr std::size_t kKept = 1024;

  // Takes the next piece of the file's bytes; false once every line is in.
  bool feed(std::string_view bytes);
  // The end of the file: a last line without a line end is complete.
  void finish();
  const std::vector<Line>& lines() const { return lines_; }

 private:
  void take(char c);
  void endLine();
  std::vector<Line> lines_;
  Line current_;
  bool started_ = false;    // the current line has a character
  bool pendingCr_ = false;  // a CR that ends the line if LF follows
  bool inText_ = false;     // past the leading blanks
};

// What became of reading a net file by name.
enum class NetFileRead {
  Read,        // the fields are in the state
  NotOpened,   // missing, no permission, or no regular file
  ReadError,   // opened, but reading failed
  NotNetFile,  // line 1 is not the signature; the state is unchanged
};

// What a strict read (the tools, the Python module) found first that the
// program passes over: a number line that is no number or a value its field
// cannot hold (the field keeps its reset value), or a file that ends early.
// `line` 0: nothing.
struct NetFileProblem {
  std::size_t line = 0;
  std::string why;  // "the element count must be a whole number 0..8, not \"9\""
};

// The lines of the regular file at path (nothing when it cannot be read;
// `status` says why).
bool readNetFileLines(const std::string& path, NetFileLines& lines, NetFileRead& status);

// Whether line 1 is the signature of `st` (netSignature).
bool hasNetSignature(const NetFileLines& lines, const ProgramState& st);

// parseNetFile on lines already read.
bool applyNetFile(const NetFileLines& lines, ProgramState& st, NetFileProblem* strict = nullptr);

// readNetFileLines and applyNetFile: the one reader of net files by name,
// for the program and the tools.
NetFileRead readNetFile(const std::string& path, ProgramState& st, NetFileProblem* strict = nullptr);
// The same from a stream already open (a tool's standard input), read up
// to the same limit: never NotOpened.
// `stop` as for readStreamInPieces.
NetFileRead readNetFileFromStream(int fd, ProgramState& st, NetFileProblem* strict = nullptr,
                                  const StopCheck& stop = kNeverStop);

// The whole text of the net file that saveNet writes for `st`, CR LF line
// ends. The state is taken as it is: a load-file start impedance (zsMode 6)
// is written as the fixed impedance at the current f0, converted on a copy
// (saveNet converts the state itself as well).
std::string formatNetFile(const ProgramState& st);

// Applies the fields of a net file to `st`: the new-network reset of the
// fields a load clears, then lines 2..127, each line that is missing or not
// a usable value keeping its reset value. No drawing, no prompting. Returns
// false, with `st` unchanged, when the first line is not the signature.
// With `strict`, the first line passed over is described there as well.
bool parseNetFile(std::string_view bytes, ProgramState& st, NetFileProblem* strict = nullptr);

// Lines 2..127 into the fields of a state already reset for a new network
// (parseNetFile's reset and signature check left to the caller).
void applyNetFields(const NetFileLines& lines, ProgramState& st, NetFileProblem* strict = nullptr);

// After a save, the state goes on with the start impedance the file holds
// (a load-file start as the fixed impedance at the current f0).
void keepWrittenStart(NetworkFields& st);

}  // namespace vtr
