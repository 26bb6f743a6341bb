// The load file of the "I" "F" prompt read into the program record, and
// the interpolation of R and X at f0 (the readers: rf/load_table_file.h).
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "core/stop_check.h"
#include "platform/platform.h"
#include "rf/load_table_file.h"
#include "rf/start_point.h"
#include "rf/touchstone_file.h"
#include "state/program_state.h"

namespace vtr {

enum class StartTableRead { Read, NotFound, Refused };

// The load file of the "I" "F" prompt, `base` + ".inp"; when there is none,
// `base` + ".s1p" and then `base` + ".s2p" (its S11, port 2 terminated in
// the reference) read as Touchstone, every point kept in measuredLoad. A
// malformed Touchstone file beeps, names its line in the prompt area for
// three seconds and changes nothing (Refused). Clamped points and a
// reference from a comment are told for two seconds each. NotFound: no file
// can be opened, nothing shown.
StartTableRead readStartTable(ProgramState& st, Platform& io, const std::string& base);

// For a Touchstone load, after every new f0: when f0 lies outside its data
// (the end point is held), says so on row 22 of the prompt area; when f0
// is back inside, or the load is no longer the start impedance, the note
// goes and what it covered comes back.
void noteF0OutsideData(ProgramState& st, Framebuffer& fb);

// zsValue1 = R, zsTableX = X of the load table at f0Mhz.
void interpolateLoad(ProgramState& st);

}  // namespace vtr
