// The load file: a row count and rows of frequency (MHz), R and X (ohm),
// read into a load table; and a Touchstone file read whole by name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/stop_check.h"
#include "rf/start_point.h"
#include "rf/touchstone_file.h"

namespace vtr {

// What a load file gave. Anything but Read changes nothing.
enum class LoadFileRead {
  Read,         // rows 1..n of the table and the count are set
  NotOpened,    // missing, no permission, or no regular file (a directory, a FIFO, a device)
  TooLarge,     // more than kLoadFileLimit bytes: no load file
  NoRows,       // no count, or a count of no rows
  RowsMissing,  // fewer rows than the count asks for
  NotNumber,    // a strict read only: an item that is not one finite number
};

// The item a strict read refused (as printable text, long ones cut), and
// the line (from 1) it starts on.
struct LoadFileItem {
  int line = 0;
  std::string text;
};

// Bytes of a load file: 200 rows of three numbers are a few kilobytes.
inline constexpr std::size_t kLoadFileLimit = std::size_t{1} << 20;

// Reads the count and the rows from a load file's text into rows 1..n of
// the table. A count above 200 reads 200 rows. An item that gives no finite
// value leaves its table entry unchanged; a text that ends before the rows
// it announces (up to 200) is refused. With `strict` (the tools, the
// Python module) every item read must be all one finite number ("30x",
// "nan", "1e309", an empty item between two commas are not): the first
// that is not is refused as NotNumber and described in *strict.
LoadFileRead readLoadTable(std::string_view text, LoadTable& table, double& rows,
                           LoadFileItem* strict = nullptr);

// Opens path and reads it as above.
LoadFileRead readLoadFile(const std::string& path, LoadTable& table, double& rows,
                          LoadFileItem* strict = nullptr);

// Why a load file was refused, for a message ("" for Read and NotOpened).
std::string loadFileProblem(LoadFileRead read);

// Reads a Touchstone file whole (a file larger than any measurement, 64 MiB,
// is refused) for the load at `port` (1: S11, 2: S22); the port count comes
// from the name (.s1p, .s2p, .sNp). The data's error says why when it
// cannot be read. `found` is false when the file cannot be opened or is no
// regular file. `stop` as for parseTouchstone.
TouchstoneData readTouchstoneFile(const std::string& path, bool& found, int port = 1,
                                  const StopCheck& stop = kNeverStop);

}  // namespace vtr
