// vtr-match --optimise: the command line of the broadband optimiser
// (rf/broadband_optimiser.h): its options, the table or JSON of the
// ranked networks, and the net files of them.
#pragma once

namespace vtr {

// The help text of --optimise (vtr-match --optimise --help).
extern const char* const kOptimiseUsage;

// Runs vtr-match with --optimise among its arguments, standard output
// checked; the exit code (0 done, 1 a file or the listing not written, the
// files of the run then removed again; 2 bad input; 130 interrupted).
int runMatchOptimise(int argc, char** argv);

}  // namespace vtr
