// The load file: a row count and rows of frequency (MHz), R and X (ohm),
// read into loadTable; and the interpolation of R and X at f0.
#pragma once

#include <istream>
#include <string>

#include "core/program_state.h"

namespace vtr {

using LoadTable = Table<double, 201, 3>;

inline constexpr int kLoadRowsMax = 200;

// Reads the count and the rows from a load file's text into rows 1..n of
// the table. A count above 200 reads 200 rows; a negative one reads none.
// An item missing at the end of the text, or one that gives no finite value,
// leaves its table entry unchanged. rows receives n, or keeps its value when
// the text holds no count at all.
void readLoadTable(std::istream& in, LoadTable& table, double& rows);

// Opens path and reads it as above; false (nothing changed) when the file
// cannot be opened.
bool readLoadFile(const std::string& path, LoadTable& table, double& rows);

// R and X at frequency f from rows 1..rows: an exact row, else the first or
// last row outside the table, else linear interpolation between the rows
// around f. A failing computation leaves r or x unchanged.
void interpolateLoadTable(const LoadTable& table, double rows, double f, double& r, double& x);

// zsValue1 = R, zsTableX = X of the load table at f0Mhz.
void interpolateLoad(ProgramState& st);

}  // namespace vtr
