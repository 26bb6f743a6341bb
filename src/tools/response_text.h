// vtr-eval's text outputs (CSV, Touchstone, the table) made while they are
// written: the band's rows in blocks, each block's rows formed and
// formatted in parallel pieces on the worker pool and handed on in their
// order, so that memory stays bounded whatever the number of points, and
// the formatting (most of the work of a large file) runs on every core.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/atomic_file.h"
#include "rf/response_sweep.h"

namespace vtr {

// Rows begin..end of the band into out[0 .. end - begin).
using RowSource = std::function<void(std::size_t begin, std::size_t end, ResponseRow* out)>;
// Writes the text of one row at `out` and returns its end.
using RowFormat = char* (*)(const ResponseRow& row, char* out);
// The longest row each format writes: eight or three shortest numbers,
// and the table's eight columns, whose fixed ones may hold all 309 integer
// digits of the largest double.
inline constexpr std::size_t kCsvRowMax = 8 * 33, kS1pRowMax = 3 * 33, kTableRowMax = 8 * 330;

// The text: `header`, then each of the n rows formatted in order (none
// longer than rowMax). progress, when given, is called on the calling
// thread between blocks. A stop request ends the text unfinished.
ByteProducer responseText(std::string header, std::size_t n, int threads, RowSource rows, RowFormat format,
                          std::size_t rowMax, SweepProgress progress = {},
                          const StopCheck& stop = kNeverStop);

// f, Re G, Im G, |G|, return loss, SWR, R, X: each the shortest text that
// reads back to the same number, comma-separated.
char* csvRow(const ResponseRow& row, char* out);
// f, Re G, Im G, blank-separated, shortest texts.
char* s1pRow(const ResponseRow& row, char* out);
// The table's fixed columns: printf's "%14.6f %12.8f %12.8f %10.8f %9.4f
// %11.5g %13.6g %13.6g", each zero unsigned (unsignedZero).
char* tableRow(const ResponseRow& row, char* out);

// A number's text of a table without the sign of a zero: an exact match
// (Gamma -0, X -0) or a value that is 0 at the column's digits reads 0, as
// the eye reads a table; "-inf" and "-nan" keep theirs.
std::string unsignedZero(std::string text);

}  // namespace vtr
