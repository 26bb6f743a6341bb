// Net files of the program: its record's fields read from and written to
// the net-file format (rf/net_file_format.h), by name or from a stream.
// The commands that save and load them: io/net_commands.h.
#pragma once

#include <string>
#include <string_view>

#include "core/stop_check.h"
#include "rf/net_file_format.h"
#include "state/program_state.h"

namespace vtr {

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
