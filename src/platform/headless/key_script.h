// Parser of key scripts for the headless backend. Every byte is one typed
// key (code page 437), except: line ends are ignored; a line starting with
// '#' is a comment; {Name} is a named key ({Enter} {Esc} {Bksp} {Tab}
// {Space} {Up} {Down} {Left} {Right} {Del} {F1}..{F10} {ctrl-P} {ctrl-R}
// {ctrl-S} {ctrl-Y} {ctrl-Z} {LBrace} {RBrace}); directives {mouse DX DY BUTTONS}, {idle N},
// {repeat KEY N} (KEY one character or a key name without braces),
// {png FILE} and {state FILE}. A '}' outside a name and a NUL byte are
// faults (they are no key a keyboard delivers).
#pragma once

#include <string>
#include <string_view>

#include "platform/headless/headless_platform.h"

namespace vtr {

struct ScriptError {
  int line = 0;         // 1-based line of the fault, 0 = none
  std::string message;  // empty = no error; names the line ("line 3: ...")
};

// Queues the script's input on `io`; on a fault nothing after it is queued
// and the error names the line.
ScriptError queueKeyScript(HeadlessPlatform& io, std::string_view script);

}  // namespace vtr
