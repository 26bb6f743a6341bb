// Response text in parallel pieces, written in order.
#include "tools/response_text.h"

#include <algorithm>
#include <memory>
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

// The numbers of one row in their shortest texts, each followed by `sep`
// and the last by a line end.
template <std::size_t N>
char* shortestRow(const double (&values)[N], char sep, char* out) {
  static_assert(kShortestTextMax + 1 <= 33);
  for (std::size_t i = 0; i < N; ++i) {
    out = shortestText(values[i], out);
    *out++ = i + 1 < N ? sep : '\n';
  }
  return out;
}

// This thread's room for the text of a piece, kept from piece to piece and
// left uninitialised: only the pages the rows' text reaches take memory.
char* scratchRoom(std::size_t size) {
  thread_local std::unique_ptr<char[]> room;
  thread_local std::size_t roomSize = 0;
  if (roomSize < size) {
    room.reset(new char[size]);
    roomSize = size;
  }
  return room.get();
}

}  // namespace

ByteProducer responseText(std::string header, std::size_t n, int threads, RowSource rows, RowFormat format,
                          std::size_t rowMax, SweepProgress progress, const StopCheck& stop) {
  return [header = std::move(header), n, threads, rows = std::move(rows), format, rowMax,
          progress = std::move(progress), &stop](const std::function<bool(std::string_view)>& put) {
    if (!put(header)) return false;
    const std::size_t workers = static_cast<std::size_t>(workerCount(threads));
    const std::size_t blockRows = kPieceRows * kPiecesPerWorker * workers;
    std::vector<std::string> pieces;
    for (std::size_t base = 0; base < n; base += blockRows) {
      if (progress) progress(base, n);
      const std::size_t count = std::min(blockRows, n - base);
      // The pieces keep their room from block to block: no new pages.
      pieces.resize((count + kPieceRows - 1) / kPieceRows);
      try {
        parallelChunks(
            pieces.size(), threads,
            [&](std::size_t first, std::size_t last) {
              std::vector<ResponseRow> r(kPieceRows);
              for (std::size_t p = first; p < last; ++p) {
                const std::size_t begin = base + p * kPieceRows, end = std::min(n, begin + kPieceRows);
                rows(begin, end, r.data());
                char* const room = scratchRoom(kPieceRows * rowMax);
                char* out = room;
                for (std::size_t i = 0; i < end - begin; ++i) out = format(r[i], out);
                pieces[p].assign(room, out);
              }
            },
            {}, stop, 1);
      } catch (const Stopped&) {
        return false;  // the writer publishes nothing
      }
      for (const std::string& piece : pieces) {
        if (!put(piece)) return false;
      }
    }
    if (progress) progress(n, n);
    return true;
  };
}

char* csvRow(const ResponseRow& r, char* out) {
  const double v[] = {r.fMhz, r.gamma.re, r.gamma.im, r.gammaMag, r.returnLossDb, r.swr, r.r, r.x};
  return shortestRow(v, ',', out);
}

char* s1pRow(const ResponseRow& r, char* out) {
  const double v[] = {r.fMhz, r.gamma.re, r.gamma.im};
  return shortestRow(v, ' ', out);
}

std::string unsignedZero(std::string text) {
  if (text.size() > 1 && text[0] == '-' && text.find_first_of("123456789in") == std::string::npos)
    text.erase(0, 1);
  return text;
}

char* tableRow(const ResponseRow& r, char* out) {
  std::string text;
  const auto fixed = [&](double v, std::size_t width, int decimals) {
    text += alignedRight(unsignedZero(fixedText(v, decimals)), width);
  };
  const auto general = [&](double v, std::size_t width, int precision) {
    text += alignedRight(unsignedZero(generalText(v, precision)), width);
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
  return std::copy_n(text.data(), std::min(text.size(), kTableRowMax), out);
}

}  // namespace vtr
