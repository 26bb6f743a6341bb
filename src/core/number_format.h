// Numbers as the program shows them: the plain decimal text of a value, the
// print pictures ("+#.####^^^^", "+###.##", "#######.####", ...) and the
// small nudges applied to a value just before it is printed with a fixed
// number of significant digits. (Reading numbers: core/number_reader.h.) It
// sits in core/ because every level above (network readouts, chart
// pictures, editing, files) uses it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vtr {

// [SECTION] Plain decimal text

// A blank (v >= 0) or "-" first; whole numbers below 2^52 with all their
// digits; otherwise 16 significant digits without trailing zeros, positional
// from 0.1 up to 2^52 (".5", not "0.5"), else exponent form "1.23E-002".
std::string plainDecimal(double v);
// The same text for a single-precision value: 16 digits of the stored single
// value (4.7f gives " 4.699999809265137").
std::string plainDecimalSingle(float v);

// [SECTION] Pictures

// Formats v by a print picture: an optional leading "+" (sign position),
// "#" digit positions, an optional "." and an optional "^^^^" exponent field
// (E, sign, two digits). Fixed pictures are right-aligned in the picture's
// width with the sign directly before the first digit; exponent pictures fill
// every digit position before the point. Rounding is half away from zero on
// the 16-significant-digit decimal value.
// Values that do not fit keep the width where they can: a fixed picture
// drops decimals, then switches to exponent form; an exponent picture whose
// exponent needs three digits gives up one decimal for it.
std::string formatPicture(std::string_view picture, double v);

// [SECTION] Display nudges

// Element list (3 digits): if character 5, or else character 4, of the text
// of v's 7 significant digits (" .7" for 0.7f, " 4.99", " 1E-04") is "9",
// v * 0.999 (single precision arithmetic).
float listNudge(float v);
// If character `position` (from 1) of the plain text of v is "9",
// v * factor; a product that is not finite leaves v as it is. The schematic
// views and the printout use position 6 with factor 1.0002.
double digitNudge(double v, std::size_t position, double factor);
// Readouts (5 digits): if character 7 of the plain text of v is "9",
// v * factor (1.00002; 1.0002 for the decibel value). A product that is not
// finite leaves v as it is.
double readoutNudge(double v, double factor = 1.00002);

// The factor of every readout value except the decibel value.
inline constexpr double kReadoutFactor = 1.00002;
// The factor of the decibel value.
inline constexpr double kDecibelFactor = 1.0002;

}  // namespace vtr
