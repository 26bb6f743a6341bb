// The load file: a row count and rows of frequency (MHz), R and X (ohm),
// read into loadTable; and the interpolation of R and X at f0.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "editing/touchstone_file.h"
#include "network/start_point.h"
#include "platform/platform.h"

namespace vtr {

// Reads the count and the rows from a load file's text into rows 1..n of
// the table. A count above 200 reads 200 rows; a negative one reads none.
// An item missing at the end of the text, or one that gives no finite value,
// leaves its table entry unchanged. rows receives n, or keeps its value when
// the text holds no count at all.
void readLoadTable(std::istream& in, LoadTable& table, double& rows);

// Opens path and reads it as above; false (nothing changed) when the file
// cannot be opened or is no regular file (a directory, a FIFO, a device).
bool readLoadFile(const std::string& path, LoadTable& table, double& rows);

// Rows 1..n of the table from Touchstone points. More points than the table
// holds keep the whole frequency range: n = 200 points evenly spaced over
// the file's, both ends included (point i*(m-1)/199 rounded). Returns
// whether points were left out.
bool tableFromTouchstone(const std::vector<TouchstonePoint>& points, LoadTable& table, double& rows);

// Reads a Touchstone file whole (a file larger than any measurement, 64 MiB,
// is refused); the data's error says why when it cannot be read.
// `found` is false when the file cannot be opened or is no regular file.
TouchstoneData readTouchstoneFile(const std::string& path, bool& found);

enum class StartTableRead { Read, NotFound, Refused };

// The load file of the "I" "F" prompt, `base` + ".inp"; when there is none,
// `base` + ".s1p" read as a Touchstone 1-port. A malformed Touchstone file
// beeps, names its line in the prompt area for three seconds and changes
// nothing (Refused); a thinned one says so for two seconds. NotFound: neither
// file can be opened, nothing shown.
StartTableRead readStartTable(ProgramState& st, Platform& io, const std::string& base);

// zsValue1 = R, zsTableX = X of the load table at f0Mhz.
void interpolateLoad(ProgramState& st);

}  // namespace vtr
