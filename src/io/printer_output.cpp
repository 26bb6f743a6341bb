// The element listing and the two screen-picture streams of a hardcopy.
#include "io/printer_output.h"

#include "core/error_policy.h"
#include "core/number_format.h"
#include "rf/element_kinds.h"

namespace vtr {

namespace {

constexpr char kEsc = 27;
constexpr const char* kCrLf = "\r\n";

// The character whose code a table entry holds; a blank where the entry
// is no character code.
char codeChar(double code) {
  const auto c = toWhole(code, 0, 255);
  return c ? static_cast<char>(*c) : ' ';
}

std::string printed(double v) { return formatPicture("+#.###^^^^", v) + " "; }

}  // namespace

std::string schematicListing(const ProgramState& st) {
  std::string out = kCrLf;
  out += kListingHeader;
  out += kCrLf;
  const int count = toWhole(st.elemCount, 0, 8).value_or(0);
  for (int k = 1; k <= count; ++k) {
    const auto& row = st.elemData[static_cast<std::size_t>(k)];
    const auto& aux = st.elemAux[static_cast<std::size_t>(k)];
    // The print nudge of the four numbers, in this order.
    const double value = digitNudge(row[1], 6, 1.0002);
    const double attenuation = digitNudge(aux[2], 6, 1.0002);
    const double velocity = digitNudge(aux[1], 6, 1.0002);
    const double auxValue = digitNudge(aux[0], 6, 1.0002);
    out += kCrLf;  // ends the previous line (after the header: an empty line)
    out += ' ';
    out += codeChar(row[0]);
    out += "       ";
    out += codeChar(row[2]);
    out += "     ";
    out += printed(value);
    // The auxiliary values the kind uses: Z its reactance, T Zl, then dB/m and v.
    const ElementKind* kind = elementKindOf(row[0]);
    const int auxInUse = kind ? kind->auxValues : 0;
    if (auxInUse >= 1) out += printed(auxValue);
    if (auxInUse == 3) out += printed(attenuation) + printed(velocity);
  }
  out += kCrLf;  // the last element line, or an empty line
  out += kCrLf;
  out += " fo=" + plainDecimal(st.f0Mhz) + " " + " MHz    Zo=" + plainDecimal(st.z0Ohm) + " " + " ohm";
  out += kCrLf;
  return out;
}

std::string epsonPicture(const Framebuffer& fb) {
  std::string out;
  out.reserve(44 * (4 + 1920 + 2) + 32);
  out += {kEsc, 'w', 1, '\r', '\n'};
  out += {kEsc, '3', 24};
  // pinWeight: the top row of a band is the most significant bit.
  static constexpr int kPinWeight[8] = {128, 64, 32, 16, 8, 4, 2, 1};
  for (int y0 = 0; y0 <= 344; y0 += 8) {
    out += {kEsc, 'Z', static_cast<char>(128), 7};  // 128 + 7 * 256 = 1920 columns
    for (int x = 0; x < kScreenWidth; ++x) {
      int columnByte = 0;
      for (int j = 0; j < 8; ++j) {
        if (fb.screenPixel(x, y0 + j) > 0) columnByte += kPinWeight[j];  // rows past 349 read 0
      }
      out.append(3, static_cast<char>(columnByte));
    }
    out += {'\n', '\r'};
  }
  out += {'\f', kEsc, 'w', 1, '\r', '\n', kEsc, '3', 36};
  return out;
}

int laserRowRepeats(int y) { return 2 + (y % 2 == 0 ? 1 : 0) + (y % 7 == 0 ? 1 : 0); }

std::string laserPicture(Framebuffer& fb, bool big) {
  const int bytesPerRow = big ? kLaserBigBytes : kLaserSmallBytes;
  const std::string rowCommand = std::string(1, kEsc) + "*b" + std::to_string(bytesPerRow) + "W";
  std::string out;
  out.reserve(static_cast<std::size_t>(925 * (bytesPerRow + 8) + 64));
  fb.resetViewport();
  out += std::string(1, kEsc) + "*t300R";
  if (big) out += std::string(1, kEsc) + "*t150R";  // the later resolution rules
  out += std::string(1, kEsc) + "&a1C";
  out += std::string(1, kEsc) + "&k1H";
  out += std::string(1, kEsc) + "*r1A";
  std::string row(static_cast<std::size_t>(bytesPerRow), '\0');
  for (int y = 0; y < kScreenHeight; ++y) {
    fb.setPixel(471, y, 12);  // progress mark on the frame edge
    // The row's bytes are the same for each repeat: read once per row.
    for (int b = 0; b < bytesPerRow; ++b) {
      int v = 0;
      for (int k = 0; k < 4; ++k) {
        if (fb.screenPixel(4 * b + 3 - k, y) != 0) v += (1 << (2 * k)) + (1 << (2 * k + 1));
      }
      row[static_cast<std::size_t>(b)] = static_cast<char>(v);
    }
    for (int r = laserRowRepeats(y); r > 0; --r) {
      out += rowCommand;
      out += row;
    }
  }
  out += std::string(1, kEsc) + "*rB";
  out += std::string(1, kEsc) + "E";
  fb.line(471, 0, 471, 349, 14);  // the frame edge under the progress marks
  return out;
}

}  // namespace vtr
