// The net-file commands of the workbench: ctrl-S saves the design under a
// typed file number, ctrl-R loads one and redraws the screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

// ctrl-S: asks for the file number and writes the file; a failure is shown
// in the prompt area for three seconds and the old file stays as it was.
void saveNet(ProgramState& st, Platform& io);

// ctrl-R: asks for the file number, reads the file and redraws the screen.
void loadNet(ProgramState& st, Platform& io);

// What ctrl-R does once it has the file, without its prompt: a new network
// from a net file's text (or from the file at `path`), the screen redrawn.
// False, with the network as it was, when the text is no net file or the
// file cannot be read. For the browser page, which opens designs from its
// file list and from links.
bool openNetText(ProgramState& st, Platform& io, std::string_view bytes);
bool openNetFile(ProgramState& st, Platform& io, const std::string& path);

// The start impedance as a loaded design shows it, in the status rectangle
// (rows 22..23 from column 60), cleared first: |r| and phi, or the impedance
// or admittance form's two values.
void showStartImpedanceStatus(const ProgramState& st, Framebuffer& fb);

}  // namespace vtr
