// Grid layers: the grid picture file, the walk that toggles a picture layer,
// and the constant-Q curves mirrored into the four quadrants.
#include "chart/grid_layers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "chart/xor_primitives.h"
#include "core/error_policy.h"
#include "core/regular_file.h"

namespace vtr {

namespace {

// Marker byte that opens a memory-image file.
constexpr unsigned char kPictureMarker = 0xFD;
constexpr std::size_t kPictureHeaderBytes = 7;

// Radius R and centre row C of the four constant-Q arcs (Q = 0.5, 1, 2, 5),
// drawn with a vertical compression of 0.729.
struct QArc {
  double radius, centreRow;
};
constexpr std::array<QArc, 4> kQArcs = {{{522, 513}, {330, 343}, {260, 257}, {237, 205}}};
constexpr double kQCompression = 0.729;

// A word of a layer: >= 1000 selects a chart row, below that it is a
// screen column whose pixel in the current row is toggled.
constexpr int kRowWordBase = 1000;

}  // namespace

void buildQCurves(ProgramState& st) {
  for (int c = kQFirstColumn; c <= kQLastColumn; ++c)
    for (std::size_t k = 0; k < kQArcs.size(); ++k) {
      // qCurveY(c, k) = C - 0.729 sqrt(R^2 - (c - 235)^2), nearest row.
      const double dc = c - 235;
      const double y =
          kQArcs[k].centreRow - kQCompression * std::sqrt(kQArcs[k].radius * kQArcs[k].radius - dc * dc);
      assignInt16(st.qCurveY[static_cast<std::size_t>(c)][k], y);
    }
}

void loadGridPicture(ProgramState& st, const std::string& path) {
  // At most the bytes the table holds are read. A file that cannot be read
  // (a directory, a FIFO, a read error) counts as a missing picture, and
  // nothing is changed.
  const RegularFileRead file =
      readRegularFile(path, kPictureHeaderBytes + static_cast<std::size_t>(kGridPictureBytes));
  if (!file.read()) return;
  const std::string& bytes = file.bytes;
  const auto byte = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i]));
  };
  if (bytes.size() < kPictureHeaderBytes || byte(0) != kPictureMarker) return;
  // Bytes 1..4 (segment and offset) are not used; bytes 5..6 give the length.
  const std::size_t length = byte(5) | (byte(6) << 8);
  // The data fill the three layers as consecutive little-endian words; a
  // longer length or a short file copies only what fits and what is there.
  const std::size_t n =
      std::min({length, bytes.size() - kPictureHeaderBytes, static_cast<std::size_t>(kGridPictureBytes)});
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t word = i / 2;
    auto& cell = st.gridPicture[word % kGridLayerWords][word / kGridLayerWords];
    auto bits = static_cast<std::uint16_t>(cell);
    const auto b = static_cast<std::uint16_t>(byte(kPictureHeaderBytes + i));
    bits = (i % 2 == 0) ? static_cast<std::uint16_t>((bits & 0xFF00u) | b)
                        : static_cast<std::uint16_t>((bits & 0x00FFu) | (b << 8));
    cell = static_cast<int16>(bits);
  }
}

void toggleGridLayer(ProgramState& st, Framebuffer& fb, int layer) {
  if (layer < 0 || layer > 2) return;
  const auto k = static_cast<std::size_t>(layer);
  const int mask = 1 << layer;
  const int last = std::clamp(static_cast<int>(st.gridWords[k]), -1, kGridLayerWords - 1);
  int row = 0;  // screen row; chart row r is screen row r + 1
  for (int i = 0; i <= last; ++i) {
    const int w = st.gridPicture[static_cast<std::size_t>(i)][k];
    if (w >= kRowWordBase) {
      row = w - kRowWordBase + 1;
    } else {
      fb.xorScreenPixel(w, row, mask);  // off-screen columns and rows are skipped
    }
  }
  static constexpr struct {
    SavedRect ChartFields::*sprite;
    double x, y;
  } kLegends[3] = {
      {&ChartFields::legendZ, 398, 18}, {&ChartFields::legendY, 398, 28}, {&ChartFields::legendR, 408, 28}};
  placeSprite(fb, st.*kLegends[k].sprite, kLegends[k].x, kLegends[k].y);
}

void toggleQColumn(ProgramState& st, Framebuffer& fb, int c) {
  if (c < kQFirstColumn || c > kQLastColumn) return;
  for (std::size_t k = 0; k < kQArcs.size(); ++k)
    xorQuadPixels(fb, c, st.qCurveY[static_cast<std::size_t>(c)][k]);
}

void toggleQLabels(ProgramState& st, Framebuffer& fb) {
  placeSprite(fb, st.labelQ05, 240, 120);
  placeSprite(fb, st.labelQ1, 248, 90);
  placeSprite(fb, st.labelQ2, 248, 55);
  placeSprite(fb, st.labelQ5, 248, 20);
  placeSprite(fb, st.legendQ, 408, 18);
}

}  // namespace vtr
