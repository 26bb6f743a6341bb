// Response text in parallel pieces, written in order.
#include "app/response_text.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/c_number_text.h"
#include "core/worker_pool.h"

namespace vtr {

namespace {

// Rows of one piece: a millisecond or so of evaluation and formatting.
constexpr std::size_t kPieceRows = 1024;
// Pieces of a block for each worker: enough to balance them.
constexpr std::size_t kPiecesPerWorker = 8;

// The digits go through a stack buffer, and the count shortestText returns sets how many are
// appended, so no terminator is needed.
void appendShortest(double v, std::string& text) {
  char digits[kShortestTextMax];
  text.append(digits, shortestText(v, digits));
}

}  // namespace

// Nothing is evaluated here: the returned callable owns the header, row source and progress
// callback, and does the work when it is called with a sink. It returns false as soon as the sink
// refuses a text.
ByteProducer responseText(std::string header, std::size_t n, int threads, RowSource rows, RowFormat format,
                          SweepProgress progress) {
  return [header = std::move(header), n, threads, rows = std::move(rows), format,
          progress = std::move(progress)](const std::function<bool(std::string_view)>& put) {
    if (!put(header)) return false;
    const std::size_t workers = static_cast<std::size_t>(workerCount(threads));
    // Only one block of text is held at a time, whatever n is: with 4 workers that is 1024 * 8 * 4
    // = 32768 rows.
    const std::size_t blockRows = kPieceRows * kPiecesPerWorker * workers;
    std::vector<std::string> pieces;
    for (std::size_t base = 0; base < n; base += blockRows) {
      if (progress) progress(base, n);
      const std::size_t count = std::min(blockRows, n - base);
      // Rounds up, so 2500 rows make pieces of 1024, 1024 and 452. The vector gets its full size
      // before the workers start, because they hold references into it and each writes only the
      // strings of its own range.
      pieces.assign((count + kPieceRows - 1) / kPieceRows, std::string());
      parallelChunks(
          pieces.size(), threads,
          [&](std::size_t first, std::size_t last) {
            std::vector<ResponseRow> r(kPieceRows);
            for (std::size_t p = first; p < last; ++p) {
              const std::size_t begin = base + p * kPieceRows, end = std::min(n, begin + kPieceRows);
              rows(begin, end, r.data());
              std::string& text = pieces[p];
              text.reserve((end - begin) * 64);
              for (std::size_t i = 0; i < end - begin; ++i) format(r[i], text);
            }
          },
          {}, 1);
      // Joining by index keeps the rows in order, whichever worker finished first.
      for (const std::string& piece : pieces) {
        if (!put(piece)) return false;
      }
    }
    // With n = 0 the loop is skipped: the header alone is written and progress gets (0, 0).
    if (progress) progress(n, n);
    return true;
  };
}

// x stays outside the loop so that the row ends without a comma.
void csvRow(const ResponseRow& r, std::string& text) {
  for (const double v : {r.fMhz, r.gamma.re, r.gamma.im, r.gammaMag, r.returnLossDb, r.swr, r.r}) {
    appendShortest(v, text);
    text += ',';
  }
  appendShortest(r.x, text);
  text += '\n';
}

void s1pRow(const ResponseRow& r, std::string& text) {
  appendShortest(r.fMhz, text);
  text += ' ';
  appendShortest(r.gamma.re, text);
  text += ' ';
  appendShortest(r.gamma.im, text);
  text += '\n';
}

void tableRow(const ResponseRow& r, std::string& text) {
  const auto fixed = [&](double v, std::size_t width, int decimals) {
    text += alignedRight(fixedText(v, decimals), width);
  };
  const auto general = [&](double v, std::size_t width, int precision) {
    text += alignedRight(generalText(v, precision), width);
  };
  fixed(r.fMhz, 14, 6);
  text += ' ';
  fixed(r.gamma.re, 12, 8);
  text += ' ';
  fixed(r.gamma.im, 12, 8);
  text += ' ';
  fixed(r.gammaMag, 10, 8);
  text += ' ';
  fixed(r.returnLossDb, 9, 4);
  text += ' ';
  general(r.swr, 11, 5);
  text += ' ';
  general(r.r, 13, 6);
  text += ' ';
  general(r.x, 13, 6);
  text += '\n';
}

}  // namespace vtr
